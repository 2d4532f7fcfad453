# Included by ctest after the window's discovered tests: the properties of
# single tests among them.
set_tests_properties(
  "WindowE2E.TheArrestShowsThePictureSoundsTheSirenAndEndsInTheCredits"
  PROPERTIES COST 1000 LABELS "window;wallclock")
