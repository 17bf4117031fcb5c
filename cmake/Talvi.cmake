# One library target per source folder: every .cpp of the folder and of its SUBFOLDERS but those of EXCLUDE (a
# program's main, say), plus EXTRA generated sources, the repository root as include path. A folder with no
# sources yet becomes an interface target so that dependants link all the same.
function(talvi_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXTRA;EXCLUDE;SUBFOLDERS" ${ARGN})
    set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(subfolder ${ARG_SUBFOLDERS})
        list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.cpp")
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    list(APPEND sources ${ARG_EXTRA})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# Builds the files of a folder into the program as named resources (see cmake/EmbedResources.cmake).
function(talvi_embed_resources output folder)
    file(GLOB files CONFIGURE_DEPENDS "${folder}/*")
    list(SORT files)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} "-DRESOURCES=${files}" "-DOUTPUT=${output}"
                -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake"
        DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake"
        COMMENT "Embedding resources of ${folder}"
        VERBATIM)
endfunction()
