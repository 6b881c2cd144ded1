# Starts Orca, the screen reader, for one end-to-end case, beside any other Orca of the same user,
# and writes what it says, line by line, to the file given. Orca's own launcher will not start
# while another Orca of the user runs, and with --replace it kills every one of them, the user's
# own screen reader and that of a suite running beside included. Run by the interpreter that
# Orca's launcher names.
import logging
import sys

# Orca logs each utterance ("SPEECH OUTPUT: '24 selected.'") to its speech log whether or not a
# speech server speaks it; the file is written a line at a time, so each one is there at once.
speech = logging.getLogger("speech")
speech.setLevel(logging.INFO)
speech.addHandler(logging.StreamHandler(open(sys.argv[1], "w", buffering=1)))

from orca import orca  # noqa: E402  (the speech log is set up before Orca's modules load)

manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
