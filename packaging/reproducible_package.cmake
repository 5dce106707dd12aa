# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE), so that packages of the same
# commit are the same bytes, wherever and whenever they are made.

# The time of every file in the package: SOURCE_DATE_EPOCH where it is set, the time of the last
# commit otherwise.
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

# CPack's Debian generator gives the three members of the .deb archive the modes of the files it made
# them from, which follow cpack's umask; Debian's own tools write 0644 whatever the umask.
execute_process(COMMAND sh -c umask OUTPUT_VARIABLE umask OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT umask STREQUAL "0022")
    message(WARNING "cpack runs with umask ${umask}: the package's archive headers differ from those of "
        "a package made with umask 022, the usual one. Run `umask 022` before cpack for the same bytes.")
endif()
