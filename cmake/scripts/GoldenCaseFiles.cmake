# What a golden case is: a folder of the control files below, byte for
# byte, and the program's inputs. Read by the golden runner
# (RunGoldenCase.cmake, through Common.cmake), by the configure that
# registers the cases (GoldenCases.cmake) and so by the four-build
# comparison, which records its runs through the golden runner.
#   args             the arguments, one a line (CR LF counts as LF, an empty
#                    line an empty argument, paths relative to where it runs)
#   stdin            what is typed (nothing when absent)
#   stdin-from       `folder`: standard input is a folder, whose reads fail
#   stdout-to        `/dev/full` (every write fails) or `closed`
#   no-pause         a run ending with 0 without the program's pause (--help)
#   expected.out, expected.err, expected.status (0 when absent)
#   anything else    an input of the program (such as 3.txt), copied to the
#                    folder where the program runs
set(GOLDEN_CONTROL_FILES
  args stdin stdin-from stdout-to no-pause expected.out expected.err expected.status)

# A name that starts like a control file but is none (expected.stdout,
# stdin.txt, arg) is a slip, not an input: without this rule it would
# silently become a file the program never reads. GoldenCases.cmake makes it
# a configure error.
set(GOLDEN_CONTROL_LOOKALIKE "^(expected|stdin|stdout|args?|no-?pause)([^a-z]|$)")
