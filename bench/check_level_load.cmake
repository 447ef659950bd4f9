# Runs the level benchmark briefly at 100 cars and fails unless every kind of load it reports
# happened: it must keep carrying what a level carries as the maps and cars change.
# cmake -DBENCH=path/to/level_bench -DOUT=file.json -P check_level_load.cmake
execute_process(COMMAND ${BENCH} --cars=100 --map=0 --frames=600 --benchmark_out=${OUT}
                        --benchmark_out_format=json
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level_bench exited with ${status}")
endif()
file(READ ${OUT} results)
string(JSON run GET "${results}" benchmarks 0)
# A skipped run carries an error message; ERROR_VARIABLE is set when there is none.
string(JSON failed ERROR_VARIABLE no_message GET "${run}" error_message)
if(NOT no_message)
  message(FATAL_ERROR "level_bench: ${failed}")
endif()
foreach(counter cars turns sensor_stops rule_triggers taps accidents cars_passed_per_min us_per_car)
  string(JSON value GET "${run}" ${counter})
  if(NOT value GREATER 0)
    message(FATAL_ERROR "level_bench at 100 cars: ${counter} is ${value}")
  endif()
  message(STATUS "${counter} ${value}")
endforeach()
