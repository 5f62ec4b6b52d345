# Prints the benchmark figures beside their goals, one per line as
# "NAME VALUE UNIT (goal GOAL)", from the JSON the benchmark binary wrote
# with repetitions: cmake -DRESULTS=FILE.json -P bench/figures.cmake
#
# Each figure is the median over the repetitions; a benchmark that was
# skipped (its shared game missing) prints its reason instead.

file(READ "${RESULTS}" json)
string(JSON count LENGTH "${json}" benchmarks)
math(EXPR last "${count} - 1")

# name of the benchmark run, counter, figure name, unit, goal comparison, goal
set(figures
  "BM_EachPictureTimed|median_us|picture-decode-median|us|<=|350"
  "room_cycles/demoquest_bedroom|items_per_second|cycles-per-second-demoquest|cycles/s|>=|100000"
  "room_cycles/ltec_cottage|items_per_second|cycles-per-second-ltec|cycles/s|>=|80000"
  "title_cycles/buddhies_title|items_per_second|cycles-per-second-buddhies-title|cycles/s|>=|150000"
  "click_walk_plans/around_the_bed|items_per_second|click-walk-plans-per-second|plans/s|>=|10000"
  "click_walk_plans/into_the_bed|items_per_second|click-walk-plans-per-second-without-a-way|plans/s|>=|500")

foreach(figure IN LISTS figures)
  string(REPLACE "|" ";" parts "${figure}")
  list(GET parts 0 run)
  list(GET parts 1 counter)
  list(GET parts 2 name)
  list(GET parts 3 unit)
  list(GET parts 4 comparison)
  list(GET parts 5 goal)
  set(line "${name} not measured (goal ${comparison} ${goal} ${unit})")
  foreach(i RANGE ${last})
    string(JSON entry GET "${json}" benchmarks ${i})
    string(JSON run_name ERROR_VARIABLE no_run GET "${entry}" run_name)
    if(NOT run_name STREQUAL run)
      continue()
    endif()
    string(JSON error_message ERROR_VARIABLE no_error GET "${entry}" error_message)
    if(NOT no_error)
      set(line "${name} skipped: ${error_message} (goal ${comparison} ${goal} ${unit})")
      break()
    endif()
    string(JSON aggregate ERROR_VARIABLE no_aggregate GET "${entry}" aggregate_name)
    if(aggregate STREQUAL "median")
      string(JSON value GET "${entry}" ${counter})
      string(REGEX REPLACE "\\..*$" "" rounded "${value}")
      set(line "${name} ${rounded} ${unit} (goal ${comparison} ${goal})")
      break()
    endif()
  endforeach()
  message("${line}")
endforeach()
