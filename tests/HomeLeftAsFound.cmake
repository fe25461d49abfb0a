# The home every test of the suite runs in, as ctest gives it to them, and
# the check that the suite left it as it found it: byte for byte, no file or
# folder added, changed or removed. The test programs keep to homes of their
# own (support/ScratchHome.h), so a program that wrote into the home it was
# started with -- as Qt's file dialog does, keeping its last folders in
# ~/.config/QtProject.conf -- fails the check.
#
#   cmake -DHOME=<folder> -DSTEP=before -P HomeLeftAsFound.cmake
#       makes <folder> afresh, holding what a user's home holds for this
#       program, and notes what it holds beside it
#   cmake -DHOME=<folder> -DSTEP=after -P HomeLeftAsFound.cmake
#       fails when it holds anything else now

# Every entry under the home, one a line: a folder, a link and where it
# points, a file and a hash of its bytes.
function(describe_home out)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${HOME}" "${HOME}/*")
    list(SORT entries)
    set(lines "")
    foreach(entry IN LISTS entries)
        set(path "${HOME}/${entry}")
        if(IS_SYMLINK "${path}")
            file(READ_SYMLINK "${path}" target)
            list(APPEND lines "link ${entry} -> ${target}")
        elseif(IS_DIRECTORY "${path}")
            list(APPEND lines "folder ${entry}")
        else()
            file(SHA256 "${path}" hash)
            list(APPEND lines "file ${entry} ${hash}")
        endif()
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(NOT HOME OR NOT STEP)
    message(FATAL_ERROR "HOME and STEP are needed")
endif()
set(noted "${HOME}.before")

if(STEP STREQUAL "before")
    file(REMOVE_RECURSE "${HOME}")
    # What a user's home holds: the file dialog's history, the program's
    # settings, the registry of the library's components.
    file(WRITE "${HOME}/.config/QtProject.conf"
        "[FileDialog]\nhistory=file:///home/clerk/backups\nlastVisited=file:///home/clerk/backups\n")
    file(WRITE "${HOME}/.config/Tavik/Brevan网络版.ini" "[SystemSetup]\nDB_MC=健身俱乐部\n")
    file(WRITE "${HOME}/.config/TavikDll/registry" "typelib\t/usr/lib/TavikDll.so\n")
    file(MAKE_DIRECTORY "${HOME}/Documents")
    describe_home(lines)
    file(WRITE "${noted}" "${lines}")
elseif(STEP STREQUAL "after")
    file(READ "${noted}" before)
    describe_home(after)
    if(NOT before STREQUAL after)
        set(gone "${before}")
        list(REMOVE_ITEM gone ${after})
        set(come "${after}")
        list(REMOVE_ITEM come ${before})
        list(JOIN gone "\n  " gone)
        list(JOIN come "\n  " come)
        message(FATAL_ERROR "The tests changed the home they ran in (${HOME}).\n"
                            "Before, not now:\n  ${gone}\nNow, not before:\n  ${come}")
    endif()
else()
    message(FATAL_ERROR "STEP is before or after")
endif()
