# shellcheck shell=bash
# Sourced by the CI scripts. install_missing installs the Debian packages
# given that are not installed yet, running `apt-get update` once; the flag
# is exported, so a script started from another one does not update again.
# took prints how long a part of the run took.

export DEBIAN_FRONTEND=noninteractive

install_missing() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
        grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [[ -z "${APT_UPDATED:-}" ]]; then
      apt-get update -qq
      export APT_UPDATED=1
    fi
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Prints how long the part that started at `start` (in SECONDS) took.
took() {
  echo "-- $1 took $((SECONDS - $2))s"
}
