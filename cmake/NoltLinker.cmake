# Programs link with mold where it is installed (scripts/install-deps.sh installs it): the
# sanitized builds link about a hundred test programs, and GNU ld takes half a minute over each
# one that holds the Qt app, mold a second or two.
find_program(NOLT_MOLD mold)
if(NOLT_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
