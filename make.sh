#!/usr/bin/env bash
# Every job of the project: ./make.sh help lists the verbs. They live with the kit (kit/make.sh),
# so that an update of the kit brings their fixes too.
exec "$(dirname "$0")/kit/make.sh" "$@"
