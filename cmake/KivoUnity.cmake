# The test command builds with CMAKE_UNITY_BUILD: the .cpp files of one folder
# of a target are compiled together, one compiler run a folder, so the headers
# are read once a folder. Names in unnamed namespaces then share one scope
# with the other files of that folder; a file whose helpers clash with a
# neighbour's is compiled on its own instead, named by its folder's
# CMakeLists.txt with kivo_unity_apart.
#
# A file-scope using-directive ("using namespace X;"), using-declaration
# ("using X::y;"), namespace alias ("namespace S = X;") or type alias
# ("using T = ...;"), each at the start of a line, reaches every later file
# of its batch: a file that names what it brings without a line of its own
# would compile in the batch and fail alone, as developers' builds compile
# it. So no file of a batch follows one whose lines it lacks: within a
# folder, a batch holds files whose sets of such lines grow from file to file
# (each set holds all of the sets before it), the files without any first;
# the sets are taken smallest first, each into the first batch whose last set
# it holds, else into a batch of its own.

# The file-scope lines of a file that reach later files, each made an
# identifier, sorted and joined with "," ("" none).
function(kivo_unity_directives var path)
  set(key "")
  if(EXISTS ${path})
    file(STRINGS ${path} lines REGEX
      "^(using namespace [A-Za-z0-9_:]+;|using [A-Za-z0-9_:]+::[A-Za-z0-9_~]+;|namespace [A-Za-z0-9_]+ = [A-Za-z0-9_:]+;|using [A-Za-z_][A-Za-z0-9_]* = )")
    set(items "")
    foreach(line IN LISTS lines)
      # The statement alone, without what follows its semicolon.
      string(REGEX MATCH "^[^;]*" statement "${line}")
      string(MAKE_C_IDENTIFIER "${statement}" item)
      list(APPEND items ${item})
    endforeach()
    list(SORT items)
    list(REMOVE_DUPLICATES items)
    string(JOIN "," key ${items})
  endif()
  set(${var} "${key}" PARENT_SCOPE)
endfunction()

# kivo_unity_by_folder(target sources...): batches the target's .cpp files
# (those given and any added before) by folder and by the lines above, and
# orders each batch so that a file's set holds every set before it.
function(kivo_unity_by_folder target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(groups "")
  set(others "")
  set(max_size 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      list(APPEND others ${source})
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" group)
    kivo_unity_directives(key ${path})
    string(REPLACE "," ";" items "${key}")
    list(LENGTH items size)
    if(size GREATER max_size)
      set(max_size ${size})
    endif()
    list(APPEND groups ${group})
    list(APPEND sized_${size} ${source})
    set(source_group_${path} ${group})
    set(source_key_${path} "${key}")
    if(NOT "${key}" STREQUAL "")
      string(MD5 hash "${key}")
      string(SUBSTRING ${hash} 0 8 hash)
      set(source_hash_${path} ${hash})
      set(key_${hash} "${key}")
      list(APPEND sets_${group}_${size} ${hash})
    endif()
  endforeach()
  # Each folder's sets, smallest first, into the first batch whose last set
  # they hold; batch 0 starts with the files without any.
  list(REMOVE_DUPLICATES groups)
  foreach(group IN LISTS groups)
    set(batches_${group} 0)
    set(last_${group}_0 "")
    foreach(size RANGE 1 ${max_size})
      if(NOT sets_${group}_${size})
        continue()
      endif()
      list(REMOVE_DUPLICATES sets_${group}_${size})
      list(SORT sets_${group}_${size})
      foreach(hash IN LISTS sets_${group}_${size})
        string(REPLACE "," ";" items "${key_${hash}}")
        set(chosen "")
        foreach(batch IN LISTS batches_${group})
          set(holds TRUE)
          foreach(item IN LISTS last_${group}_${batch})
            list(FIND items ${item} at)
            if(at EQUAL -1)
              set(holds FALSE)
              break()
            endif()
          endforeach()
          if(holds)
            set(chosen ${batch})
            break()
          endif()
        endforeach()
        if("${chosen}" STREQUAL "")
          list(LENGTH batches_${group} chosen)
          list(APPEND batches_${group} ${chosen})
        endif()
        set(last_${group}_${chosen} "${items}")
        set(batch_of_${hash}_${group} ${chosen})
      endforeach()
    endforeach()
  endforeach()
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    set(group "${source_group_${path}}")
    set(batch 0)
    if(NOT "${source_key_${path}}" STREQUAL "")
      set(batch ${batch_of_${source_hash_${path}}_${group}})
    endif()
    if(batch EQUAL 0)
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
    else()
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group}_batch${batch})
    endif()
  endforeach()
  # A batch's files go in the order of the target's sources: by the size of
  # their sets, which grow within a batch.
  set(ordered ${others})
  foreach(size RANGE 0 ${max_size})
    list(APPEND ordered ${sized_${size}})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered})
endfunction()

# kivo_unity_apart(files...)
function(kivo_unity_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
