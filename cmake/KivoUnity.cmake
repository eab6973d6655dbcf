# The test command builds with CMAKE_UNITY_BUILD: the .cpp files of one folder
# of a target are compiled together, one compiler run a folder, so the headers
# are read once a folder. Names in unnamed namespaces then share one scope
# with the other files of that folder; a file whose helpers clash with a
# neighbour's is compiled on its own instead, named by its folder's
# CMakeLists.txt with kivo_unity_apart.
#
# A using-directive at file scope ("using namespace X;" at the start of a
# line) reaches every later file of its batch: a file that names X's names
# without a directive of its own would compile in the batch and fail alone,
# as developers' builds compile it. So no file of a batch follows one whose
# directives it lacks: a folder's files without a directive come first, the
# files of one set of directives (the commonest) after them, and the files of
# each other set make a batch of their own.

# The directives of a file, sorted and joined ("" none).
function(kivo_unity_directives var path)
  set(key "")
  if(EXISTS ${path})
    file(STRINGS ${path} directives REGEX "^using namespace [A-Za-z0-9_:]+;")
    list(TRANSFORM directives REPLACE "^using namespace ([A-Za-z0-9_:]+);.*$" "\\1")
    list(SORT directives)
    list(REMOVE_DUPLICATES directives)
    string(JOIN "," key ${directives})
  endif()
  set(${var} "${key}" PARENT_SCOPE)
endfunction()

# kivo_unity_by_folder(target sources...): batches the target's .cpp files
# (those given and any added before) by folder and directives, and puts the
# files with directives after the others.
function(kivo_unity_by_folder target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(groups "")
  set(plain "")
  set(directed "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      list(APPEND plain ${source})
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" group)
    kivo_unity_directives(key ${path})
    list(APPEND groups ${group})
    if("${key}" STREQUAL "")
      list(APPEND plain ${source})
    else()
      list(APPEND directed ${source})
      # How many files of the folder have this set.
      string(MD5 hash "${key}")
      string(SUBSTRING ${hash} 0 8 hash)
      math(EXPR count "0${count_${group}_${hash}} + 1")
      set(count_${group}_${hash} ${count})
      list(APPEND sets_${group} ${hash})
    endif()
    set(source_group_${path} ${group})
    set(source_hash_${path} "")
    if(NOT "${key}" STREQUAL "")
      set(source_hash_${path} ${hash})
    endif()
  endforeach()
  # Each folder's commonest set (the first in sorted order on a tie) joins
  # the folder's batch.
  list(REMOVE_DUPLICATES groups)
  foreach(group IN LISTS groups)
    set(joined_${group} "")
    if(sets_${group})
      list(REMOVE_DUPLICATES sets_${group})
      list(SORT sets_${group})
      set(best 0)
      foreach(hash IN LISTS sets_${group})
        if(count_${group}_${hash} GREATER best)
          set(best ${count_${group}_${hash}})
          set(joined_${group} ${hash})
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    set(group "${source_group_${path}}")
    set(hash "${source_hash_${path}}")
    if("${hash}" STREQUAL "" OR "${hash}" STREQUAL "${joined_${group}}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
    else()
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group}_${hash})
    endif()
  endforeach()
  # A batch's files go in the order of the target's sources.
  set_property(TARGET ${target} PROPERTY SOURCES ${plain} ${directed})
endfunction()

# kivo_unity_apart(files...)
function(kivo_unity_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
