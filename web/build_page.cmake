# cmake -DSOURCE=tree -DBUILD=web-build -DOUT=web -DDEMO=forms-demo.html
#       -DHELP=help.html -DGLYPHS=glyphs.cpp -DGEN=web-gen
#       -DEMCMAKE=emcmake -DTESTS=ON|OFF
#       -DNINJA=ninja -DJOBS=n -P build_page.cmake
# Configures the tree with emscripten once (again when TESTS changed), builds it (with
# core's tests for node and the forms demo page where TESTS is on) and copies the page
# to OUT, and the demo to DEMO, when they changed.

# Debian's emcc runs its JavaScript tools with node and needs Debian's node modules
# (acorn); a node from elsewhere first on the PATH does not look there by itself.
if(EXISTS /usr/share/nodejs)
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()

if(TESTS)
  set(TESTS ON)
else()
  set(TESTS OFF)
endif()
set(configured_tests "")
if(EXISTS ${BUILD}/CMakeCache.txt)
  file(STRINGS ${BUILD}/CMakeCache.txt configured_tests REGEX "^BUILD_TESTING:")
endif()
set(configured_gen "")
if(EXISTS ${BUILD}/CMakeCache.txt)
  file(STRINGS ${BUILD}/CMakeCache.txt configured_gen REGEX "^SUITE_WEB_GEN:")
endif()
if(NOT EXISTS ${BUILD}/build.ninja OR NOT configured_tests STREQUAL "BUILD_TESTING:BOOL=${TESTS}"
   OR NOT configured_gen MATCHES "=${GEN}$")
  execute_process(
    COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G Ninja
      -DCMAKE_MAKE_PROGRAM=${NINJA} -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING:BOOL=${TESTS}
      -DSUITE_WEB_HELP=${HELP} -DSUITE_WEB_GLYPHS=${GLYPHS} -DSUITE_WEB_GEN=${GEN}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the browser build in ${BUILD} failed")
  endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} -j ${JOBS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the browser build in ${BUILD} failed")
endif()

file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BUILD}/web/parastep.html ${OUT}/parastep.html)
foreach(page funcboard ratetri)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BUILD}/web/${page}.html ${OUT}/${page}.html)
endforeach()
if(TESTS)
  get_filename_component(demo_folder ${DEMO} DIRECTORY)
  file(MAKE_DIRECTORY ${demo_folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BUILD}/web/demo/forms-demo.html ${DEMO}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "copying the forms demo page to ${DEMO} failed")
  endif()
endif()
