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

# Unity builds: the sources of each target named are compiled TALVI_UNITY_BATCH at a time, so that the headers they
# share (Qt, GoogleTest, the fiscal models) are read, and their inline code generated, once a batch instead of once
# a source. Within such a target a name of internal linkage (an unnamed namespace's, a static's) must be unique,
# and a test fixture in an unnamed namespace keeps its tests in that namespace too.
# A source that opens namespaces for its whole body does so inside a namespace of its own: a "namespace name {" line
# followed by its "using namespace" lines, so that they do not reach the sources after it in its batch. Sources that
# share such a namespace (a test fixture's, say) open the same namespaces in it. A source with a "using namespace"
# line anywhere else at the start of a line is compiled alone. -DTALVI_UNITY=OFF compiles each source alone (a
# quicker rebuild of the one file being worked on).
function(talvi_unity)
    if(NOT TALVI_UNITY)
        return()
    endif()
    foreach(target ${ARGN})
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TALVI_UNITY_BATCH})
        get_target_property(folder ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(own_namespaces)
        foreach(source ${sources})
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
            if(EXISTS "${path}")
                file(READ "${path}" text)
                set(opening_pattern "\nnamespace [A-Za-z0-9_]+ {\n(using namespace [^;\n]+;\n)+")
                string(REGEX MATCHALL "${opening_pattern}" openings "\n${text}")
                foreach(opening ${openings})
                    string(REGEX REPLACE "\nnamespace ([A-Za-z0-9_]+) .*" "\\1" name "${opening}")
                    if(name IN_LIST own_namespaces AND NOT opening STREQUAL "${opening_${name}}")
                        message(FATAL_ERROR "${path}: the namespace ${name} opens other namespaces in another source "
                                            "of ${target}; give each source a namespace of its own")
                    endif()
                    list(APPEND own_namespaces ${name})
                    set(opening_${name} "${opening}")
                endforeach()
                string(REGEX REPLACE "${opening_pattern}" "\n" text "\n${text}")
                if(text MATCHES "\nusing namespace ")
                    set_source_files_properties("${path}" DIRECTORY "${folder}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()
