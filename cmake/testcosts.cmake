# The tests that take longest, each with its program and its seconds in the
# sanitizer build on an idle machine. Each runs as a CTest entry of its own,
# named as the test is, and the share of its program's other tests leaves
# it out. ctest starts entries in order of falling cost when it runs them
# side by side, and a fresh build tree has no times of its own yet: without
# these costs the long tests would start last, while the others have already
# finished, and end the run alone on one core. A name listed here that its
# program no longer has fails its entry, so the list cannot go stale quietly.
set(VARDANE_LONG_TESTS
  imaging     Fixtures.PhotosDecodeAsTheLiteralMethodsDo 157
  imaging     Fixtures.OutsideFilesDecodeLikeOutsideDecoders 134
  platform    TextFast.RandomScenesMatch 58
  imaging     RasterJpeg.ReaderThatRefillsAheadMatchesTheReferenceMode 33
  gui         LargeText.EveryStepMatchesABoxBuiltFromScratch 29
  platform    TextFast.EveryFaceOnEveryPageMatches 24
  imaging     RasterJpeg.ColourConversionEqualsTheFormulaOnEveryTriple 20
  multiplayer MultiProcess.AHundredTurnsWithCpuSlotsEndInStep 20
  guiextra    HtmlDebianPages.NodeApiPagesDrawNoWordOverAnother 20
  program     Program.PlaysItsMatchAndReportsIt 16
  rules       ExecutorProperty.RandomCommandsKeepTheRules 16
  ships       SessionPlay.AcceptedStatesTakeTheirNextCommand 15
  guiextra    HtmlDebianPages.LaidOutAndReadLikeTheReference 14
  client      OperationsFlow.RelinquishAndReturnNeverTogether 13
  rules       SeededRobotMatches.EveryTurnAgreesWithTheCommittedMatch 12
  ships       SessionFormat.TruncationAtEveryOffsetIsRefused 12
  gui         RegistryProperty.RandomWorkKeepsTheRegistrySound 11
  program     Program.OutputThatCannotBeWrittenFails 11
  gui         TextBoxDialectPropertyTest.IndexAnswersWhatTheScannersAnswer 10)
