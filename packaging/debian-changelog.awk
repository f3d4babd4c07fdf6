# Writes CHANGELOG.md (Keep a Changelog) as a Debian change log, the form
# that /usr/share/doc/bexil/changelog.gz takes in the package: one entry per
# released version, newest first, its text as in CHANGELOG.md indented by
# two spaces. A section without a date ("Unreleased") is left out, and so
# are the link references that may close the file.
#
#   awk -v package=bexil -v maintainer='Name <address>' -f debian-changelog.awk CHANGELOG.md

# Day of the week, 0 for Sunday, of a date in the Gregorian calendar.
function weekday(y, m, d,    t) {
  split("0 3 2 5 0 3 5 1 4 6 2 4", t, " ")
  if (m < 3) y -= 1
  return (y + int(y / 4) - int(y / 100) + int(y / 400) + t[m] + d) % 7
}

function end_entry() {
  if (!in_entry) return
  print ""
  print " -- " maintainer "  " date
  in_entry = 0
}

BEGIN {
  split("Sun Mon Tue Wed Thu Fri Sat", days, " ")
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
  if (package == "" || maintainer == "") {
    print "debian-changelog.awk: set package and maintainer" > "/dev/stderr"
    failed = 1
    exit 1
  }
}

/^## / {
  end_entry()
  if ($0 !~ /^## \[[^]]+\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/) next
  version = substr($2, 2, length($2) - 2)
  split($4, ymd, "-")
  y = ymd[1] + 0; m = ymd[2] + 0; d = ymd[3] + 0
  date = sprintf("%s, %02d %s %04d 00:00:00 +0000", days[weekday(y, m, d) + 1], d, months[m], y)
  if (entries++) print ""
  print package " (" version ") unstable; urgency=medium"
  in_entry = 1
  blank = 1
  next
}

/^\[[^]]+\]: / { next }

in_entry {
  if ($0 == "") { blank = 1; next }
  if (length($0) > 78) {
    printf "debian-changelog.awk: line %d is longer than 78 characters\n", NR > "/dev/stderr"
    failed = 1
    exit 1
  }
  if (blank) print ""
  blank = 0
  print "  " $0
}

END {
  if (failed) exit 1
  end_entry()
  if (!entries) {
    print "debian-changelog.awk: no released version in the input" > "/dev/stderr"
    exit 1
  }
}
