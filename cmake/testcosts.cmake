cmake_policy(VERSION 3.25)
# The tests that take longest, with their seconds in the sanitizer build on an
# idle machine. ctest starts tests in order of falling cost when it runs them
# side by side, and a fresh build tree has no times of its own yet: without
# these the long tests would start last, while the others have already
# finished, and end the run alone on one core. A name that no longer exists
# is passed over; a long test that is missing here only starts later.
set(vardane_long_tests
  Fixtures.PhotosDecodeAsTheLiteralMethodsDo 157
  Fixtures.OutsideFilesDecodeLikeOutsideDecoders 134
  TextFast.RandomScenesMatch 58
  RasterJpeg.ReaderThatRefillsAheadMatchesTheReferenceMode 33
  LargeText.EveryStepMatchesABoxBuiltFromScratch 29
  TextFast.EveryFaceOnEveryPageMatches 24
  RasterJpeg.ColourConversionEqualsTheFormulaOnEveryTriple 20
  Program.PlaysItsMatchAndReportsIt 16
  ExecutorProperty.RandomCommandsKeepTheRules 16
  SessionPlay.AcceptedStatesTakeTheirNextCommand 15
  HtmlDebianPages.LaidOutAndReadLikeTheReference 14
  OperationsFlow.RelinquishAndReturnNeverTogether 13
  SeededRobotMatches.EveryTurnAgreesWithTheCommittedMatch 12
  SessionFormat.TruncationAtEveryOffsetIsRefused 12
  RegistryProperty.RandomWorkKeepsTheRegistrySound 11
  Program.OutputThatCannotBeWrittenFails 11
  TextBoxDialectPropertyTest.IndexAnswersWhatTheScannersAnswer 10
  MultiProcess.AHundredTurnsWithCpuSlotsEndInStep 20)
list(LENGTH vardane_long_tests vardane_long_count)
math(EXPR vardane_long_last "${vardane_long_count} - 1")
foreach(i RANGE 0 ${vardane_long_last} 2)
  math(EXPR j "${i} + 1")
  list(GET vardane_long_tests ${i} name)
  list(GET vardane_long_tests ${j} cost)
  set_tests_properties(${name} PROPERTIES COST ${cost})
endforeach()
