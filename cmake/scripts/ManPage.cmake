# The manual pages: each is written in Markdown (doc/<program>.1.md) and
# turned into roff (doc/<program>.1) by pandoc. The roff is checked in, so
# that a build needs no pandoc; the check "current" says when it no longer
# matches its source.
#
#   cmake -DACTION=write   -DPANDOC=<pandoc> -DSOURCE=<md> -DPAGE=<roff>
#   cmake -DACTION=current -DPANDOC=<pandoc> -DSOURCE=<md> -DPAGE=<roff>
#         -DWORK_DIR=<dir>
#   cmake -DACTION=lint    -DGROFF=<groff> -DPAGE=<roff>
#   cmake -DACTION=text    -DGROFF=<groff> -DPAGE=<roff> -DOUTPUT=<file>
#         -P ManPage.cmake
#
# write    makes PAGE from SOURCE.
# current  fails when PAGE differs from what SOURCE makes now.
# lint     fails when groff, with every warning on, reports anything.
# text     writes PAGE as a reader sees it, as plain UTF-8 text with one
#          line per paragraph (no line breaks or hyphens of the layout).

cmake_minimum_required(VERSION 3.25)

foreach(required ACTION PAGE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ManPage.cmake needs -D${required}=...")
  endif()
endforeach()

# Runs pandoc on SOURCE, writing `output`.
function(run_pandoc output)
  execute_process(
    COMMAND "${PANDOC}" --standalone --from markdown --to man
            --output "${output}" "${SOURCE}"
    RESULT_VARIABLE status ERROR_VARIABLE messages)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
    message(FATAL_ERROR "pandoc on ${SOURCE} (status ${status}):\n${messages}")
  endif()
endfunction()

if(ACTION STREQUAL "write")
  run_pandoc("${PAGE}")
elseif(ACTION STREQUAL "current")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  get_filename_component(name "${PAGE}" NAME)
  run_pandoc("${WORK_DIR}/${name}")
  file(SHA256 "${WORK_DIR}/${name}" fresh)
  file(SHA256 "${PAGE}" checked_in)
  if(NOT fresh STREQUAL checked_in)
    message(FATAL_ERROR
            "${PAGE} is not what ${SOURCE} makes now (see "
            "${WORK_DIR}/${name}); write it anew with "
            "`cmake --build <build> --target man-pages` and commit it")
  endif()
elseif(ACTION STREQUAL "lint")
  execute_process(COMMAND "${GROFF}" -ww -z -t -man "${PAGE}"
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE messages ERROR_VARIABLE messages)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
    message(FATAL_ERROR "groff reports on ${PAGE} (status ${status}):\n"
                        "${messages}")
  endif()
elseif(ACTION STREQUAL "text")
  # A line length no paragraph reaches; -P-cbou: plain characters, without
  # the escape sequences or overstrikes that show bold and underline.
  execute_process(COMMAND "${GROFF}" -t -man -Tutf8 -rLL=2000n -P-cbou
                          "${PAGE}"
                  OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status
                  ERROR_VARIABLE messages)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff cannot render ${PAGE}:\n${messages}")
  endif()
else()
  message(FATAL_ERROR "ManPage.cmake: ACTION is write, current, lint or text")
endif()
