/*
 * Plays sound through a wave-out device that reports to the game's window. open() needs that
 * window to exist and queues silence; from then on each finished buffer comes back through
 * buffer_done to refill(), which writes new samples into it and queues it again. That goes on only
 * while the window's messages are dispatched. The prepared flags tell refill() and close() which
 * headers the device has accepted.
 */
#include "platform/win32/waveout_audio.h"

#include <string>

#include "core/log.h"
#include "core/status.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_text.h"

namespace korvel {

// Also clears the handler, whose context is a pointer to this object.
waveout_audio_driver::~waveout_audio_driver() { close(); }

int waveout_audio_driver::open(const int16_t* mix_buffer) {
    console_print("sound_win32: searching for a capable sound device.\n");
    mix = mix_buffer;
    const HWND window = win32_window();
    if (!window) {
        console_print("sound_win32: no window to report to.\n");
        return STATUS_NO_SOUND_DEVICE;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = SAMPLE_RATE;
    format.wBitsPerSample = 16;
    // 1 channel * 16 bits / 8 = 2 bytes a block; for PCM both derived fields must agree with the
    // rate and sample size.
    format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // CALLBACK_WINDOW makes the device post its reports to the window's queue, so refilling runs
    // on the thread that dispatches them and needs no lock.
    if (waveOutOpen(&device, WAVE_MAPPER, &format, DWORD_PTR(window), 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        device = nullptr;
        console_print("sound_win32: waveOutOpen() error.\n");
        return STATUS_NO_SOUND_DEVICE;
    }
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(UINT_PTR(device), &caps, sizeof caps) != MMSYSERR_NOERROR) {
        console_print("sound_win32: waveOutGetDevCaps() error.\n");
        // The device is already open here, so it is given back before the failure is reported.
        close();
        return STATUS_NO_SOUND_DEVICE;
    }
    caps.szPname[MAXPNAMELEN - 1] = L'\0';
    const std::string name = utf16_to_utf8(reinterpret_cast<const char16_t*>(caps.szPname));
    console_print("sound_win32: Audio device %s\n", name.c_str());
    set_wave_done_handler(buffer_done, this);
    // The device starts with the three buffers of silence queued.
    for (int i = 0; i < BUFFERS; ++i) {
        buffers[size_t(i)].fill(0);
        WAVEHDR& header = headers[size_t(i)];
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(buffers[size_t(i)].data());
        header.dwBufferLength = DWORD(sizeof buffers[size_t(i)]);
        // Only a prepared header may be queued. One that fails is left out, and the sound goes on
        // with the remaining buffers.
        prepared[size_t(i)] = waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR;
        if (!prepared[size_t(i)]) {
            console_print("Error: waveOutPrepareHeader()\n");
            continue;
        }
        if (waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR)
            console_print("Error: waveOutWrite()\n");
    }
    return STATUS_OK;
}

// The handler goes first, so a finished-buffer message still waiting in the
// window's queue finds nobody to refill.
int waveout_audio_driver::close() {
    set_wave_done_handler(nullptr, nullptr);
    if (!device) return STATUS_OK;
    // Reset takes back the buffers still queued; without it they could not be unprepared and the
    // device would refuse to close.
    waveOutReset(device);
    for (int i = 0; i < BUFFERS; ++i) {
        if (prepared[size_t(i)]) waveOutUnprepareHeader(device, &headers[size_t(i)], sizeof(WAVEHDR));
        prepared[size_t(i)] = false;
    }
    waveOutClose(device);
    device = nullptr;
    return STATUS_OK;
}

void waveout_audio_driver::service(int) {}

void waveout_audio_driver::buffer_done(void* context, WAVEHDR* header) {
    static_cast<waveout_audio_driver*>(context)->refill(header);
}

// Ten sequencer ticks of samples, and the buffer goes back to the device.
void waveout_audio_driver::refill(WAVEHDR* header) {
    for (int i = 0; i < BUFFERS; ++i) {
        // The header's address tells which buffer has finished; an unknown or unprepared one is
        // ignored.
        if (header != &headers[size_t(i)] || !prepared[size_t(i)] || !device) continue;
        fill_device_buffer(mix, buffers[size_t(i)].data());
        if (waveOutWrite(device, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
            console_print("Error: waveOutWrite()\n");
        return;
    }
}

}  // namespace korvel
