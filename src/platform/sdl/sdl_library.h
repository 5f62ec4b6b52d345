// SDL, loaded when the window or the audio device first needs it. Korvel
// does not link SDL: a headless run (tests, benchmarks, authors' scripts)
// then never loads it and the 50-odd libraries it brings (X11, Wayland,
// PulseAudio...), which took most of such a run's start and memory.
//
// Every SDL function the drivers call is listed once below; each call of
// SDL_Name in a file that includes this header goes through the loaded
// library's SDL_Name. A function missing from the list shows at link time
// as an undefined SDL_ symbol: add it to the list.
//
// When the library cannot be loaded, SDL_InitSubSystem fails and
// SDL_GetError says why; SDL_SetHint, SDL_ResetHint, SDL_WasInit,
// SDL_QuitSubSystem, SDL_Quit, SDL_getenv, SDL_GetNumVideoDrivers (none),
// SDL_GetTicks and SDL_Delay still work (the silent sound output keeps its
// time with them), and nothing else may be called.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#define KORVEL_SDL_FUNCTIONS(X)                                                                                       \
    X(ClearQueuedAudio) X(CloseAudioDevice) X(ConvertPixels) X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(Delay)                  \
    X(DestroyRenderer) X(DestroyTexture) X(DestroyWindow) X(FillRect) X(GL_GetProcAddress) X(GetCurrentAudioDriver)   \
    X(GetError) X(GetNumVideoDrivers) X(GetQueuedAudioSize) X(GetRendererInfo) X(GetRendererOutputSize) X(GetTicks) X(GetVideoDriver) X(GetWindowSurface) X(GetWindowWMInfo)     \
    X(InitSubSystem) X(IsTextInputActive) X(LockSurface) X(MapRGB) X(OpenAudioDevice) X(PauseAudioDevice)             \
    X(PollEvent) X(QueueAudio) X(Quit) X(QuitSubSystem) X(RenderClear) X(RenderCopy) X(RenderGeometry) X(RenderPresent)       \
    X(RenderReadPixels) X(ResetHint) X(SetHint) X(SetRenderDrawColor) X(SetTextureBlendMode) X(SetWindowFullscreen) X(SetWindowTitle)                \
    X(SetWindowMinimumSize) X(StartTextInput) X(UnlockSurface) X(UpdateTexture) X(UpdateWindowSurface)                \
    X(UpdateWindowSurfaceRects) X(WasInit) X(getenv)                                                                 \
    X(GetDisplayBounds) X(GetNumVideoDisplays) X(GetWindowBordersSize) X(GetWindowDisplayIndex) X(GetWindowPosition) \
    X(GetWindowSize)                                                                                                  \
    X(PumpEvents) X(SetWindowBordered) X(SetWindowPosition) X(SetWindowSize) X(ShowWindow)

namespace korvel {

struct sdl_functions {
#define KORVEL_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    KORVEL_SDL_FUNCTIONS(KORVEL_SDL_POINTER)
#undef KORVEL_SDL_POINTER
};

// The library's functions, loading it at the first call.
const sdl_functions& sdl_library();

}  // namespace korvel

#define SDL_ClearQueuedAudio korvel::sdl_library().ClearQueuedAudio
#define SDL_CloseAudioDevice korvel::sdl_library().CloseAudioDevice
#define SDL_ConvertPixels korvel::sdl_library().ConvertPixels
#define SDL_CreateRenderer korvel::sdl_library().CreateRenderer
#define SDL_CreateTexture korvel::sdl_library().CreateTexture
#define SDL_CreateWindow korvel::sdl_library().CreateWindow
#define SDL_Delay korvel::sdl_library().Delay
#define SDL_DestroyRenderer korvel::sdl_library().DestroyRenderer
#define SDL_DestroyTexture korvel::sdl_library().DestroyTexture
#define SDL_DestroyWindow korvel::sdl_library().DestroyWindow
#define SDL_FillRect korvel::sdl_library().FillRect
#define SDL_GL_GetProcAddress korvel::sdl_library().GL_GetProcAddress
#define SDL_GetCurrentAudioDriver korvel::sdl_library().GetCurrentAudioDriver
#define SDL_GetError korvel::sdl_library().GetError
#define SDL_GetNumVideoDrivers korvel::sdl_library().GetNumVideoDrivers
#define SDL_GetQueuedAudioSize korvel::sdl_library().GetQueuedAudioSize
#define SDL_GetRendererInfo korvel::sdl_library().GetRendererInfo
#define SDL_GetRendererOutputSize korvel::sdl_library().GetRendererOutputSize
#define SDL_GetTicks korvel::sdl_library().GetTicks
#define SDL_GetVideoDriver korvel::sdl_library().GetVideoDriver
#define SDL_GetWindowSurface korvel::sdl_library().GetWindowSurface
#define SDL_GetWindowWMInfo korvel::sdl_library().GetWindowWMInfo
#define SDL_InitSubSystem korvel::sdl_library().InitSubSystem
#define SDL_IsTextInputActive korvel::sdl_library().IsTextInputActive
#define SDL_LockSurface korvel::sdl_library().LockSurface
#define SDL_MapRGB korvel::sdl_library().MapRGB
#define SDL_OpenAudioDevice korvel::sdl_library().OpenAudioDevice
#define SDL_PauseAudioDevice korvel::sdl_library().PauseAudioDevice
#define SDL_PollEvent korvel::sdl_library().PollEvent
#define SDL_QueueAudio korvel::sdl_library().QueueAudio
#define SDL_Quit korvel::sdl_library().Quit
#define SDL_QuitSubSystem korvel::sdl_library().QuitSubSystem
#define SDL_RenderClear korvel::sdl_library().RenderClear
#define SDL_RenderCopy korvel::sdl_library().RenderCopy
#define SDL_RenderGeometry korvel::sdl_library().RenderGeometry
#define SDL_RenderPresent korvel::sdl_library().RenderPresent
#define SDL_RenderReadPixels korvel::sdl_library().RenderReadPixels
#define SDL_ResetHint korvel::sdl_library().ResetHint
#define SDL_SetHint korvel::sdl_library().SetHint
#define SDL_SetRenderDrawColor korvel::sdl_library().SetRenderDrawColor
#define SDL_SetTextureBlendMode korvel::sdl_library().SetTextureBlendMode
#define SDL_SetWindowFullscreen korvel::sdl_library().SetWindowFullscreen
#define SDL_SetWindowTitle korvel::sdl_library().SetWindowTitle
#define SDL_SetWindowMinimumSize korvel::sdl_library().SetWindowMinimumSize
#define SDL_SetWindowSize korvel::sdl_library().SetWindowSize
#define SDL_StartTextInput korvel::sdl_library().StartTextInput
#define SDL_UnlockSurface korvel::sdl_library().UnlockSurface
#define SDL_UpdateTexture korvel::sdl_library().UpdateTexture
#define SDL_UpdateWindowSurface korvel::sdl_library().UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects korvel::sdl_library().UpdateWindowSurfaceRects
#define SDL_WasInit korvel::sdl_library().WasInit
#define SDL_getenv korvel::sdl_library().getenv
#define SDL_GetDisplayBounds korvel::sdl_library().GetDisplayBounds
#define SDL_GetNumVideoDisplays korvel::sdl_library().GetNumVideoDisplays
#define SDL_GetWindowBordersSize korvel::sdl_library().GetWindowBordersSize
#define SDL_GetWindowDisplayIndex korvel::sdl_library().GetWindowDisplayIndex
#define SDL_GetWindowPosition korvel::sdl_library().GetWindowPosition
#define SDL_GetWindowSize korvel::sdl_library().GetWindowSize
#define SDL_PumpEvents korvel::sdl_library().PumpEvents
#define SDL_SetWindowBordered korvel::sdl_library().SetWindowBordered
#define SDL_SetWindowPosition korvel::sdl_library().SetWindowPosition
#define SDL_SetWindowSize korvel::sdl_library().SetWindowSize
#define SDL_ShowWindow korvel::sdl_library().ShowWindow
