# Applied to every target of the project (not to Qt or GoogleTest headers,
# which come in as system includes).
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(TELEQUILL_WERROR)
  add_compile_options(-Werror)
endif()
