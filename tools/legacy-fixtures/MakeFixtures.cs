// Writes the legacy save fixtures of tests/engine/persist/fixtures with the runtime's own binary
// formatter, so the reader is tested against bytes we did not write ourselves. The classes mirror
// the shapes of the old save records (namespaces, nesting, private and inherited fields) closely
// enough that the class and member names in the stream are the ones old saves carry.
//
// Build and run (Mono): see README.md beside this file.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;

namespace Heddlow
{
    public static class SaveGameHandler
    {
        public const int CurrentSaveVersion = 3;

        [Serializable]
        public class SaveData
        {
            private int fileVersion;

            public SaveData() { fileVersion = CurrentSaveVersion; }
            public int FileVersion { get { return fileVersion; } }
            // Old releases stamped lower versions; the fixtures need one of those.
            public void StampVersion(int version) { fileVersion = version; }
        }
    }
}

namespace Zephyn
{
    [Serializable]
    public class GameProgressSave : Heddlow.SaveGameHandler.SaveData
    {
        public enum PuzzleCompletionStates { None = 0, Silver = 1, Gold = 2, Bronze = 10 }

        public bool didCompleteIntro;
        public bool firstPlay = true;
        public bool didCompleteAPuzzle;
        public bool didCompleteAPlanet;
        public bool didCompleteASystem;
        public List<string> completedSunSystems = new List<string>();
        public List<string> completedPlanets = new List<string>();
        public List<string> fullyCompletedPlanets = new List<string>();
        public List<string> unlockedInstruments = new List<string>();
        public List<string> unlockedCutScenes = new List<string>();
        public List<PuzzlePathController.PuzzleSolutionSave> puzzleSolutions =
            new List<PuzzlePathController.PuzzleSolutionSave>();
        [NonSerialized] public HashSet<string> unlockedInstrumentsHashSet;
        [NonSerialized] public HashSet<string> unlockedCutScenesHashset;
    }

    // Only the nested records matter here; the controller itself was a scene component.
    public class PuzzlePathController
    {
        [Serializable]
        public class PathPoint
        {
            private int[] _position;
            private int[] _direction;
            public bool isTurn;
            public bool isTeleportIn;
            public bool isTeleportOut;
            public bool isPuzzleConnection;
            public bool isPuzzleConnectionIn;

            public PathPoint(int x, int y, int dx, int dy)
            {
                _position = new int[] { x, y };
                _direction = new int[] { dx, dy };
            }
        }

        [Serializable]
        public class PathMove
        {
            public bool didAction;
            public List<PathPoint> pathPoints;

            public PathMove() { }
            public PathMove(List<PathPoint> points) { didAction = true; pathPoints = points; }
        }

        [Serializable]
        public class PuzzleSolutionAction
        {
            public PathMove pathMove;
        }

        [Serializable]
        public class PuzzleSolutionSave
        {
            public string puzzleID;
            public List<PuzzleSolutionAction> puzzleSolutionActions;
            public bool isComplete;
            public GameProgressSave.PuzzleCompletionStates puzzleScore;

            public void AddPathSegment(List<PathPoint> points)
            {
                if (puzzleSolutionActions == null) puzzleSolutionActions = new List<PuzzleSolutionAction>();
                puzzleSolutionActions.Add(new PuzzleSolutionAction { pathMove = new PathMove(points) });
            }
        }
    }
}

namespace Zephyn.JamMode
{
    public class Recorder
    {
        public enum Mode { Record = 0, Stopped = 1, Playback = 2 }

        [Serializable]
        public struct Event
        {
            public enum EventTypes { NoteOn = 0, NoteOff = 1, NoteDown = 2 }

            [Serializable]
            public struct SerializedPosition
            {
                public float x;
                public float y;
                public SerializedPosition(float x, float y) { this.x = x; this.y = y; }
            }

            public int step;
            public EventTypes state;
            public int[] notes;
            [NonSerialized] public double ScheduledPlaytime;
            public double drift;
            public double[] chordStrum;
            public SerializedPosition position;
            public float value;
            public float volume;

            public Event(int step, int[] notes, double drift, double[] chordStrum, float x, float y,
                         float value, float volume, EventTypes state)
            {
                this.step = step;
                this.state = state;
                this.notes = notes;
                ScheduledPlaytime = 0;
                this.drift = drift;
                this.chordStrum = chordStrum;
                position = new SerializedPosition(x, y);
                this.value = value;
                this.volume = volume;
            }
        }

        [Serializable]
        public class Recording
        {
            public List<Event> events = new List<Event>();
            public Mode recorderMode;
            public int jamObjectIndex;
            private int _currentBar = -1;
            private int _loopLength;
            private float _quantization;
            [NonSerialized] private List<Event> _stepEvents = new List<Event>();
            private int _internalStep;

            public Recording(int jamObjectIndex, int loopLength, float quantization)
            {
                this.jamObjectIndex = jamObjectIndex;
                _loopLength = loopLength;
                _quantization = quantization;
            }
        }

        [Serializable]
        public class RecorderJamSave : Heddlow.SaveGameHandler.SaveData
        {
            public Recording[] recordings;
        }
    }
}

namespace Zephyn.Fixtures
{
    // Everything the format can carry that the save records do not use.
    [Serializable]
    public class AllKinds
    {
        public bool aBool = true;
        public byte aByte = 200;
        public sbyte aSByte = -100;
        public char aChar = '\u00e9';
        public short aShort = -12345;
        public int anInt = -2000000000;
        public long aLong = -9000000000000000000;
        public ushort aUShort = 65000;
        public uint aUInt = 4000000000;
        public ulong aULong = 18000000000000000000;
        public float aSingle = 1.5f;
        public double aDouble = -2.25;
        public decimal aDecimal = 12.345m;
        public DateTime aDate = new DateTime(2019, 3, 14, 15, 9, 26, DateTimeKind.Utc);
        public TimeSpan aSpan = TimeSpan.FromSeconds(90);
        public string noText = null;
        public string text = "Sch\u00f6n \u2603";
        public object boxed = 42;
        public int[,] grid = { { 1, 2, 3 }, { 4, 5, 6 } };
        public int[][] jagged = { new int[] { 7 }, null, new int[] { 8, 9 } };
        public string[] names = { "a", null, null, "a" };
        public object[] sparse = new object[300];
        public long Ticks { get; set; }

        public AllKinds()
        {
            Ticks = 77;
            sparse[0] = "first";
            sparse[299] = "last";
        }
    }

    [Serializable]
    public class Node
    {
        public string name;
        public Node next;
    }
}

public static class MakeFixtures
{
    static void Write(string folder, string name, object graph, FormatterTypeStyle style = FormatterTypeStyle.TypesAlways)
    {
        var formatter = new BinaryFormatter();
        formatter.TypeFormat = style;
        using (var stream = File.Create(Path.Combine(folder, name)))
            formatter.Serialize(stream, graph);
        Console.WriteLine("wrote " + name);
    }

    static Zephyn.PuzzlePathController.PathPoint Point(int x, int y, int dx, int dy, bool turn)
    {
        var p = new Zephyn.PuzzlePathController.PathPoint(x, y, dx, dy);
        p.isTurn = turn;
        return p;
    }

    static Zephyn.GameProgressSave Populated()
    {
        var save = new Zephyn.GameProgressSave();
        save.StampVersion(2);
        save.didCompleteIntro = true;
        save.firstPlay = false;
        save.didCompleteAPuzzle = true;
        save.didCompleteAPlanet = true;
        save.completedPlanets.Add("planet-07");
        save.completedPlanets.Add("planet-12");
        save.fullyCompletedPlanets.Add("planet-07");
        save.unlockedInstruments.Add("Marimba");
        save.unlockedInstruments.Add("Kalimba");
        save.unlockedInstruments.Add("Hang");
        save.unlockedCutScenes.Add("planet-07");

        // A closed loop: its start point stands first and last, as one shared object.
        var loop = new Zephyn.PuzzlePathController.PuzzleSolutionSave();
        loop.puzzleID = "planet-07-Puzzle (3)";
        var start = Point(1, 2, 0, 0, false);
        loop.AddPathSegment(new List<Zephyn.PuzzlePathController.PathPoint> { start });
        loop.AddPathSegment(new List<Zephyn.PuzzlePathController.PathPoint> {
            Point(2, 2, 1, 0, false), Point(3, 2, 1, 0, true) });
        loop.AddPathSegment(new List<Zephyn.PuzzlePathController.PathPoint> {
            Point(3, 1, 0, -1, true), Point(1, 1, -1, 0, true), start });
        loop.puzzleSolutionActions[2].pathMove.pathPoints[1].isTeleportIn = true;
        loop.isComplete = true;
        loop.puzzleScore = Zephyn.GameProgressSave.PuzzleCompletionStates.Gold;
        save.puzzleSolutions.Add(loop);

        save.puzzleSolutions.Add(null);

        var untouched = new Zephyn.PuzzlePathController.PuzzleSolutionSave();
        untouched.puzzleID = "planet-12-Puzzle";
        untouched.puzzleScore = Zephyn.GameProgressSave.PuzzleCompletionStates.Bronze;
        save.puzzleSolutions.Add(untouched);
        return save;
    }

    static Zephyn.JamMode.Recorder.RecorderJamSave Jam()
    {
        var a = new Zephyn.JamMode.Recorder.Recording(0, 1, 0.5f);
        a.recorderMode = Zephyn.JamMode.Recorder.Mode.Playback;
        a.events.Add(new Zephyn.JamMode.Recorder.Event(0, new int[] { 3 }, 0.0, new double[] { 0.0 },
            120.5f, 340.25f, 0f, 0.8f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOn));
        a.events.Add(new Zephyn.JamMode.Recorder.Event(4, new int[] { 3 }, 0.0125, new double[] { 0.0 },
            120.5f, 340.25f, 0f, 0f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOff));
        a.events.Add(new Zephyn.JamMode.Recorder.Event(8, new int[] { 0, 2, 4 }, -0.003,
            new double[] { 0.0, 0.01, 0.02 }, 0f, 0f, -1f, 1f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOn));
        var b = new Zephyn.JamMode.Recorder.Recording(3, 2, 1f);
        b.recorderMode = Zephyn.JamMode.Recorder.Mode.Stopped;
        b.events.Add(new Zephyn.JamMode.Recorder.Event(31, new int[] { 1 }, 0.0, new double[] { 0.0 },
            5f, 6f, 0f, 0.25f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteDown));
        var save = new Zephyn.JamMode.Recorder.RecorderJamSave();
        save.recordings = new Zephyn.JamMode.Recorder.Recording[] { a, b };
        return save;
    }

    // What a damaged or hand-edited jam file can hold that the game must not play: numbers that are
    // not numbers, an event without notes, an event type the game does not know, a loop of no bars.
    static Zephyn.JamMode.Recorder.RecorderJamSave JamBadValues()
    {
        var a = new Zephyn.JamMode.Recorder.Recording(0, 1, float.NaN);
        a.recorderMode = Zephyn.JamMode.Recorder.Mode.Playback;
        a.events.Add(new Zephyn.JamMode.Recorder.Event(2, new int[] { 1 }, 0.0, new double[] { 0.0 },
            0f, 0f, 0f, 1f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOn));
        a.events.Add(new Zephyn.JamMode.Recorder.Event(3, new int[] { 1 }, double.NaN, new double[] { 0.0 },
            0f, 0f, 0f, 1f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOn));
        a.events.Add(new Zephyn.JamMode.Recorder.Event(4, new int[] { 1, 2 }, 0.0,
            new double[] { 0.0, double.PositiveInfinity }, 0f, 0f, 0f, 1f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOn));
        a.events.Add(new Zephyn.JamMode.Recorder.Event(5, null, 0.0, null,
            0f, 0f, 0f, 1f, Zephyn.JamMode.Recorder.Event.EventTypes.NoteOn));
        a.events.Add(new Zephyn.JamMode.Recorder.Event(6, new int[] { 1 }, 0.0, new double[] { 0.0 },
            0f, 0f, 0f, 1f, (Zephyn.JamMode.Recorder.Event.EventTypes)7));
        var b = new Zephyn.JamMode.Recorder.Recording(0, 0, 1f);
        var save = new Zephyn.JamMode.Recorder.RecorderJamSave();
        save.recordings = new Zephyn.JamMode.Recorder.Recording[] { a, b };
        return save;
    }

    public static int Main(string[] args)
    {
        string folder = args.Length > 0 ? args[0] : ".";
        Directory.CreateDirectory(folder);
        Write(folder, "progress_fresh.bin", new Zephyn.GameProgressSave());
        Write(folder, "progress_populated.bin", Populated());
        Write(folder, "jam_two_recordings.bin", Jam());
        Write(folder, "jam_bad_values.bin", JamBadValues());
        Write(folder, "all_kinds.bin", new Zephyn.Fixtures.AllKinds());
        // Without member types the stream uses the untyped class records.
        Write(folder, "progress_untyped.bin", Populated(), FormatterTypeStyle.TypesWhenNeeded);

        var a = new Zephyn.Fixtures.Node { name = "a" };
        var b = new Zephyn.Fixtures.Node { name = "b", next = a };
        a.next = b;
        Write(folder, "cycle.bin", a);
        Write(folder, "root_string.bin", "GameProgressSave");
        return 0;
    }
}
