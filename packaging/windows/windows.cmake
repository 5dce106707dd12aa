# Shipping on Windows: the program's icon and version resource, everything the program needs beside
# it (slideviewer-config.com for command prompts, Qt's libraries and plugins, libmpg123, the MinGW-w64
# runtime, the licenses), and CPack's settings for the NSIS installer and the portable zip. Included by
# packaging/CMakeLists.txt.

set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
set(icon_file ${windows_dir}/slideviewer-config.ico)
set(file_name slideviewer-config.exe)
set(file_description "Slide Viewer Config")
configure_file(${windows_dir}/slideviewer-config.rc.in ${CMAKE_CURRENT_BINARY_DIR}/slideviewer-config.rc @ONLY)
target_sources(slideviewer-config PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/slideviewer-config.rc)

# A command prompt starts slideviewer-config.com, found before the .exe, and waits for it
# (app/console_twin/).
set(file_name slideviewer-config.com)
set(file_description "Slide Viewer Config for command prompts")
configure_file(${windows_dir}/slideviewer-config.rc.in ${CMAKE_CURRENT_BINARY_DIR}/console_twin.rc @ONLY)
target_sources(console_twin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/console_twin.rc)
install(TARGETS console_twin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Qt's libraries beside the program; its plugins in the folders Qt looks for beside the program.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)

# libmpg123, which reads the MP3 tracks' audio, beside the program (built without debugging symbols).
file(GLOB mpg123_dlls ${SLIDEVIEWER_MPG123}/bin/libmpg123-*.dll)
if(NOT mpg123_dlls)
    message(FATAL_ERROR "No libmpg123 DLL in SLIDEVIEWER_MPG123/bin (${SLIDEVIEWER_MPG123}/bin)")
endif()
install(FILES ${mpg123_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR})

# The compiler's runtime, which Qt's libraries and the program share.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/runtime)
foreach(runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "The compiler does not know where ${runtime} is")
    endif()
    # Without the debugging symbols they come with, which would triple the installer's size.
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${CMAKE_CURRENT_BINARY_DIR}/runtime/${runtime}
        ${runtime_path} COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/runtime/${runtime} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The licenses: the program's, Qt's (LGPL, as built from Debian's source package of qt6-base),
# libmpg123's (LGPL 2.1, from Debian's source package of mpg123) and the MinGW-w64 runtime's (GCC's
# runtime library exception; winpthreads), as Debian states them.
set(SLIDEVIEWER_WINDOWS_QT_LICENSES "${QT6_INSTALL_PREFIX}/licenses" CACHE PATH
    "Folder with the license texts of the Qt that the Windows build ships")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY ${SLIDEVIEWER_WINDOWS_QT_LICENSES}/ DESTINATION licenses/Qt)
install(DIRECTORY ${SLIDEVIEWER_MPG123}/licenses/ DESTINATION licenses/mpg123)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses/MinGW-w64
    RENAME gcc-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses/MinGW-w64
    RENAME mingw-w64.txt)

# Everything lies below the folder the user installs into.
set(CPACK_PACKAGING_INSTALL_PREFIX "")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Slide Viewer Config")
set(CPACK_PACKAGE_EXECUTABLES slideviewer-config "Slide Viewer Config")
set(CPACK_PACKAGE_FILE_NAME slideviewer-config-${PROJECT_VERSION}-windows-x64)
set(CPACK_GENERATOR NSIS ZIP)

set(CPACK_NSIS_MUI_ICON ${icon_file})
set(CPACK_NSIS_MUI_UNIICON ${icon_file})
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\slideviewer-config.exe")
set(CPACK_NSIS_DISPLAY_NAME "Slide Viewer Config ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Slide Viewer Config ${PROJECT_VERSION}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for a 64-bit program: it installs into "Program Files" (not "Program Files (x86)")
# and refuses a 32-bit Windows, where the program could not run.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# "Open with" offers the program for .txt files, without making it their default; the uninstaller
# removes exactly those keys again (open_with.nsh).
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "!include '${windows_dir}/open_with.nsh'\n  !insertmacro SLIDEVIEWER_REGISTER_OPEN_WITH")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "!include '${windows_dir}/open_with.nsh'\n  !insertmacro SLIDEVIEWER_UNREGISTER_OPEN_WITH")
