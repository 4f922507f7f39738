# Run by CPack after it has installed the files of a package into its
# staging folder and before it packs them (CPACK_PRE_BUILD_SCRIPTS; see
# ReproduciblePackages.cmake).
#
# Gives every staged file and folder the mode and time it should carry in
# the package, whatever the umask and the clock of the build were, and
# whatever installed it: folders and the files that anyone may run (any
# execute bit set) get 0755, every other file 0644; all get the time
# SOURCE_DATE_EPOCH (ProjectConfig.cmake put it into the environment).
# Symbolic links keep their targets; their own times are set too.

set(staging "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${staging}")
  message(FATAL_ERROR "no staging folder \"${staging}\" to prepare")
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set for the staged files")
endif()

# u=rwX,go=rX: X gives execute (search) permission to folders and to files
# that had some execute bit, and to nothing else.
execute_process(COMMAND chmod -R u=rwX,go=rX "${staging}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot set the modes of the files in ${staging}")
endif()
execute_process(COMMAND find "${staging}" -exec
                        touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" "{}" "+"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot set the times of the files in ${staging}")
endif()
