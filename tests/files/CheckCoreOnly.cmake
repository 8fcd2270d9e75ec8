# Fails when failure/, events/, game/, files/, gamecore/ or editor/ could reach a widget or GUI
# class: every Qt header they include must be one of QtCore's (or, in editor/, Qt Concurrent's,
# which links QtCore alone), every header of our own must lie in its own folder or one it builds
# on, and the libraries may link nothing but QtCore and each other, and editor/ Qt Concurrent and
# ICU (its collation keys). The folders build on each other as the README draws them:
#   failure/ <- events/;  game/ alone;  files/ on all three;  gamecore/ and editor/ on files/
# so game/ reaches neither failure/ nor events/, and neither core reaches the other.
#   cmake -DSOURCE_DIR=<repo> -DQTCORE_DIR=<QtCore include dir>
#         -DQTCONCURRENT_DIR=<QtConcurrent include dir> -DLINKS=<a|b|...> -P this

set(folders failure events game files gamecore editor)
set(failure_reaches "")
set(events_reaches failure)
set(game_reaches "")
set(files_reaches failure events game)
set(gamecore_reaches failure events game files)
set(editor_reaches failure events game files)
set(problems "")

foreach(folder IN LISTS folders)
    set(reach ${folder} ${${folder}_reaches})
    list(JOIN reach "/, " reachText)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "<([^>]+)>")
                set(header "${CMAKE_MATCH_1}")
                set(concurrent FALSE)
                if(folder STREQUAL "editor" AND EXISTS "${QTCONCURRENT_DIR}/${header}")
                    set(concurrent TRUE)
                endif()
                if(header MATCHES "^(Qt[A-Za-z]*)/(.+)$")
                    if(NOT CMAKE_MATCH_1 STREQUAL "QtCore" OR NOT EXISTS "${QTCORE_DIR}/${CMAKE_MATCH_2}")
                        list(APPEND problems "${source}: <${header}> is not a QtCore header")
                    endif()
                elseif((header MATCHES "^Q" OR header MATCHES "^q[a-z0-9_]*\\.h$") AND NOT concurrent)
                    if(NOT EXISTS "${QTCORE_DIR}/${header}")
                        list(APPEND problems "${source}: <${header}> is not a QtCore header")
                    endif()
                endif()
            elseif(line MATCHES "\"([^\"]+)\"")
                set(header "${CMAKE_MATCH_1}")
                set(found FALSE)
                foreach(allowed IN LISTS reach)
                    if(EXISTS "${SOURCE_DIR}/${allowed}/${header}")
                        set(found TRUE)
                    endif()
                endforeach()
                if(NOT found)
                    list(APPEND problems "${source}: \"${header}\" lies outside ${reachText}/")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

string(REPLACE "|" ";" links "${LINKS}")
foreach(link IN LISTS links)
    if(NOT link MATCHES "^(Qt6::Core|Qt6::Concurrent|jorvaste_failure|jorvaste_events|jorvaste_game|jorvaste_files|jorvaste_gamecore|jorvaste_editor|ICU::i18n|ICU::uc|\\$<LINK_ONLY:ICU::(i18n|uc)>)$")
        list(APPEND problems "failure/, events/, game/, files/, gamecore/ or editor/ links ${link}")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "Widget or GUI code within reach of the rules:\n${text}")
endif()
message(STATUS "failure/, events/, game/, files/, gamecore/ and editor/ include QtCore headers only; links: ${LINKS}")
