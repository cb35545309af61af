# Sourced by the third-party builds: npm_tarball <package> <version> <integrity> <tarball>
# leaves the package's tarball at <tarball>, fetched from the npm registry unless a copy whose
# sha512 integrity matches is already there; a tarball that does not match is removed and refused.
# Expects say() and the tools npm, openssl and base64.

npm_tarball_verified() {
  [ -f "$1" ] || return 1
  local got
  got="sha512-$(openssl dgst -sha512 -binary "$1" | base64 -w0)"
  [ "$got" = "$2" ]
}

npm_tarball() {
  local package="$1" version="$2" integrity="$3" tarball="$4"
  npm_tarball_verified "$tarball" "$integrity" && return 0
  rm -f "$tarball"
  mkdir -p "$(dirname "$tarball")"
  say "fetching $package@$version"
  # npm pack names the file after the package; it is moved to the name the caller keeps.
  local packed
  packed="$(cd "$(dirname "$tarball")" && npm pack --silent "$package@$version" --pack-destination . | tail -n 1)"
  [ "$(dirname "$tarball")/$packed" = "$tarball" ] || mv -f "$(dirname "$tarball")/$packed" "$tarball"
  if ! npm_tarball_verified "$tarball" "$integrity"; then
    rm -f "$tarball"
    say "the integrity hash of $(basename "$tarball") does not match; refusing it" >&2
    exit 1
  fi
}
