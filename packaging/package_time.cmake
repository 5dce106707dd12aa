# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE). The time of every file in the
# package is SOURCE_DATE_EPOCH where it is set, and the time of the last commit otherwise, so that
# packages of the same commit are the same bytes, wherever and whenever they are made.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_SLIDEVIEWER_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    else()
        message(WARNING "The sources are not a git checkout and SOURCE_DATE_EPOCH is not set: the "
            "package takes the times of its files, and differs from one build to the next.")
    endif()
endif()
