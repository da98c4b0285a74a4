# Cross-building for Windows with MinGW (scripts/build-windows): the test executables run
# under Wine through CTest's emulator, and the folder a release is made of (the programs with
# the DLLs and plugins they load) is put together by the target windows-folder.
if(NOT CMAKE_CROSSCOMPILING)
    return()
endif()

# Qt's DLLs and plugins come from the prefix the toolchain was found in, the MinGW runtime
# from Debian's mingw-w64 packages.
get_filename_component(ZE_QT_WINDOWS_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE ze_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ZE_MINGW_GCC_DLLS "${ze_libstdcxx}" DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE ze_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ZE_MINGW_THREAD_DLLS "${ze_winpthread}" DIRECTORY)

# Whether Qt's SQLite driver uses sqlite3.dll, the one copy the data library may then reach
# too (its lock wait on the driver's connection handle).
execute_process(COMMAND x86_64-w64-mingw32-objdump -p
                        ${ZE_QT_WINDOWS_PREFIX}/plugins/sqldrivers/qsqlite.dll
                OUTPUT_VARIABLE ze_qsqlite_imports ERROR_QUIET)
if(ze_qsqlite_imports MATCHES "DLL Name: sqlite3.dll")
    set(ZE_QT_SQLITE_DLL ON)
endif()

find_program(ZE_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT ZE_WINE)
    find_program(ZE_WINE NAMES wine)
endif()
find_program(ZE_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)

# Wine takes Windows paths; the Z: drive is the Linux root.
function(ze_wine_path out)
    set(paths)
    foreach(p IN LISTS ARGN)
        string(REPLACE "/" "\\" p "${p}")
        list(APPEND paths "Z:${p}")
    endforeach()
    string(REPLACE ";" "\\;" paths "${paths}")
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

if(ZE_WINE)
    set(ZE_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
    set(ze_dll_dirs "${ZE_QT_WINDOWS_PREFIX}/bin" "${ZE_MINGW_GCC_DLLS}"
                    "${ZE_MINGW_THREAD_DLLS}")
    ze_wine_path(ZE_WINEPATH ${ze_dll_dirs})
    string(REPLACE "\\;" ";" ZE_WINEPATH "${ZE_WINEPATH}")
    ze_wine_path(ZE_WINE_PLUGIN_PATH "${ZE_QT_WINDOWS_PREFIX}/plugins")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# The release (packaging/windows/make-release): the folder, the zip and the setup, made with
# every build, as the Windows end-to-end test installs the setup.
set(ZE_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/Zeiterfassung-Setup-${PROJECT_VERSION}.exe)
file(GLOB ze_release_sources ${PROJECT_SOURCE_DIR}/packaging/windows/*
     ${PROJECT_SOURCE_DIR}/packaging/*.svg)
add_custom_command(
    OUTPUT ${ZE_WINDOWS_SETUP} ${CMAKE_BINARY_DIR}/Zeiterfassung-${PROJECT_VERSION}-win64.zip
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/windows/make-release ${CMAKE_BINARY_DIR}
            ${PROJECT_VERSION} ${ZE_QT_WINDOWS_PREFIX} ${ZE_MINGW_GCC_DLLS}
            ${ZE_MINGW_THREAD_DLLS}
    DEPENDS Zeiterfassung zeiterfassung-buero zeiterfassung-meine zeiterfassung-admin
            ${ze_release_sources}
            ${PROJECT_SOURCE_DIR}/packaging/Zeiterfassung.ini.example
    COMMENT "Windows release: folder, zip and setup"
    VERBATIM)
add_custom_target(windows-release ALL DEPENDS ${ZE_WINDOWS_SETUP})
