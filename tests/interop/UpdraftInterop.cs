// The save records as the standard .NET binary formatter sees them, for cross-checking our codec
// against Mono's formatter. The assembly is named "Updraft", version 1.0.0.0, so that the formatter
// writes exactly our library name, "Updraft, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
// and its files can be compared with ours byte for byte.
//
//   mono Updraft.exe batch JOBFILE    each line: "write CLASS VALUESFILE OUTFILE" or "read INFILE OUTFILE"
//   mono Updraft.exe bench COUNT      times COUNT serialize and deserialize calls per record
//
// Values files hold one "path=value" line per member: "currentLevel=3", "challengesList.count=2",
// "challengesList[1].challengeType=4", "m_currentChallengeName.null=1" for a null member.
// Booleans are true/false, enumerations their numbers. "read" writes the same form, preceded by
// "class=NAME".
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum ChallengeTypes { Coins, Score, Games, TotalCoins, TotalScores, Boost, TotalBoosts, Crash, Dodge, CompleteLevel }

public enum ShipType {
  normalShip = 1, shadedShip, Kite, PlaneStraightEdge, PassengerPlane, UFO, TowerShip, FighterShip, RocketShip,
  SkyDrive_00, SkyDrive_01, StarCraft_00, StarCraft_01, StarCraft_02, StarCraft_03, StarCraft_04, StarCraft_05,
  StarCraft_06
}

[Serializable] public class LevelData { public int currentLevel; public int levelExpLength; public int totalDistance; }

[Serializable] public class GoldAmount { public int goldCount; public int currentGold; public int currentTotalGold; }

[Serializable] public class GameStatsData {
  public int m_gamesPlayed; public int m_totalCoinsCollected; public int m_totalScores; public int powerUpHitCount;
  public int m_totalAmountSpent; public int totalBoostCount; public int crashCount; public int levelCompleteCount;
}

[Serializable] public class ChallengeTotalsData {
  public int m_currentTotalCoinsDone; public int m_currentTotalGamesDone; public int m_currentTotalScoreDone;
  public int m_currentTotalBoostDone;
}

[Serializable] public class SaveChallengeItem {
  public int challengeNumber; public bool isActive; public bool isCompleted; public ChallengeTypes challengeType;
}

[Serializable] public class ChallengeData {
  public string m_currentChallengeName = ""; public int m_currentChallenge; public int m_nextChallenge;
  public bool m_isChallengeCompleted; public bool m_isChallengeActive;
  public List<SaveChallengeItem> challengesList = new List<SaveChallengeItem>();
}

[Serializable] public class SaveGameItem { public ShipType shipType; public bool isEquipped; public bool isUnlocked; }

[Serializable] public class Skins { public int currentSkin; public List<SaveGameItem> gliderShips = new List<SaveGameItem>(); }

// Maps the names in a file to the classes above by their bare names, whatever library the file
// names, including the generic list's "System.Collections.Generic.List`1[[Item, Library...]]".
sealed class UpdraftBinder : SerializationBinder {
  const string ListPrefix = "System.Collections.Generic.List`1[[";

  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName.StartsWith(ListPrefix)) {
      Type item = Local(typeName.Substring(ListPrefix.Length).Split(',')[0].Trim());
      if (item != null) return typeof(List<>).MakeGenericType(item);
    }
    Type local = Local(typeName);
    return local ?? Type.GetType(typeName + ", " + assemblyName);
  }

  static Type Local(string name) {
    string bare = name.Substring(name.LastIndexOfAny(new[] { '.', '+' }) + 1);
    return typeof(UpdraftBinder).Assembly.GetType(bare);
  }
}

static class Program {
  static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;
  static readonly Encoding Utf8 = new UTF8Encoding(false);

  static IEnumerable<FieldInfo> Fields(Type t) {
    return t.GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken);
  }

  static object Parse(Type t, string text) {
    if (t == typeof(int)) return int.Parse(text, Invariant);
    if (t == typeof(bool)) return bool.Parse(text);
    if (t == typeof(string)) return text;
    if (t.IsEnum) return Enum.ToObject(t, int.Parse(text, Invariant));
    throw new ArgumentException("unsupported member type " + t);
  }

  static string Show(object value) {
    if (value is bool) return (bool)value ? "true" : "false";
    if (value is Enum) return Convert.ToInt32(value, Invariant).ToString(Invariant);
    if (value is int) return ((int)value).ToString(Invariant);
    return (string)value;
  }

  static object Build(string className, string[] lines) {
    Type type = typeof(Program).Assembly.GetType(className);
    if (type == null) throw new ArgumentException("unknown class " + className);
    object root = Activator.CreateInstance(type);
    foreach (string line in lines) {
      if (line.Length == 0) continue;
      int eq = line.IndexOf('=');
      string path = line.Substring(0, eq), value = line.Substring(eq + 1);
      int bracket = path.IndexOf('[');
      if (bracket < 0) {
        if (path.EndsWith(".null")) { type.GetField(path.Substring(0, path.Length - 5)).SetValue(root, null); continue; }
        if (path.EndsWith(".count")) {
          FieldInfo listField = type.GetField(path.Substring(0, path.Length - 6));
          IList list = (IList)Activator.CreateInstance(listField.FieldType);
          Type itemType = listField.FieldType.GetGenericArguments()[0];
          for (int i = int.Parse(value, Invariant); i > 0; --i) list.Add(Activator.CreateInstance(itemType));
          listField.SetValue(root, list);
          continue;
        }
        FieldInfo field = type.GetField(path);
        field.SetValue(root, Parse(field.FieldType, value));
        continue;
      }
      int close = path.IndexOf(']');
      IList items = (IList)type.GetField(path.Substring(0, bracket)).GetValue(root);
      object item = items[int.Parse(path.Substring(bracket + 1, close - bracket - 1), Invariant)];
      FieldInfo itemField = item.GetType().GetField(path.Substring(close + 2));
      itemField.SetValue(item, Parse(itemField.FieldType, value));
    }
    return root;
  }

  static string Describe(object root) {
    var text = new StringBuilder();
    text.Append("class=").Append(root.GetType().Name).Append('\n');
    foreach (FieldInfo field in Fields(root.GetType())) {
      object value = field.GetValue(root);
      if (value == null) { text.Append(field.Name).Append(".null=1\n"); continue; }
      IList list = value as IList;
      if (list == null) { text.Append(field.Name).Append('=').Append(Show(value)).Append('\n'); continue; }
      text.Append(field.Name).Append(".count=").Append(list.Count.ToString(Invariant)).Append('\n');
      for (int i = 0; i < list.Count; ++i) {
        foreach (FieldInfo itemField in Fields(list[i].GetType())) {
          text.Append(field.Name).Append('[').Append(i.ToString(Invariant)).Append("].").Append(itemField.Name)
              .Append('=').Append(Show(itemField.GetValue(list[i]))).Append('\n');
        }
      }
    }
    return text.ToString();
  }

  static void Write(string className, string valuesFile, string outFile) {
    object record = Build(className, File.ReadAllLines(valuesFile, Utf8));
    using (var stream = File.Create(outFile)) new BinaryFormatter().Serialize(stream, record);
  }

  static void Read(string inFile, string outFile) {
    var formatter = new BinaryFormatter { Binder = new UpdraftBinder() };
    object record;
    using (var stream = File.OpenRead(inFile)) record = formatter.Deserialize(stream);
    File.WriteAllText(outFile, Describe(record), Utf8);
  }

  static object[] BenchRecords() {
    var challenges = new ChallengeData();
    for (int i = 0; i < 12; ++i) {
      challenges.challengesList.Add(new SaveChallengeItem {
        challengeNumber = i, isActive = i == 5, isCompleted = i < 5, challengeType = (ChallengeTypes)(i % 10) });
    }
    var skins = new Skins { currentSkin = 3 };
    for (int i = 0; i < 18; ++i) {
      skins.gliderShips.Add(new SaveGameItem { shipType = (ShipType)(i + 1), isEquipped = i == 3, isUnlocked = i < 6 });
    }
    return new object[] {
      new LevelData { currentLevel = 7, totalDistance = 1234 },
      new GoldAmount { goldCount = 250, currentGold = 12, currentTotalGold = 480 },
      new GameStatsData { m_gamesPlayed = 40, m_totalCoinsCollected = 900, powerUpHitCount = 3, totalBoostCount = 17,
                          crashCount = 5, levelCompleteCount = 6 },
      new ChallengeTotalsData { m_currentTotalCoinsDone = 120, m_currentTotalGamesDone = 9 },
      challenges, skins,
    };
  }

  static void Bench(int count) {
    var formatter = new BinaryFormatter { Binder = new UpdraftBinder() };
    foreach (object record in BenchRecords()) {
      var buffer = new MemoryStream();
      formatter.Serialize(buffer, record);
      byte[] bytes = buffer.ToArray();
      for (int i = 0; i < count / 10; ++i) {  // warm-up
        formatter.Serialize(new MemoryStream(), record);
        formatter.Deserialize(new MemoryStream(bytes));
      }
      var watch = Stopwatch.StartNew();
      for (int i = 0; i < count; ++i) formatter.Serialize(new MemoryStream(256), record);
      double encode = watch.Elapsed.TotalMilliseconds * 1e6 / count;
      watch.Restart();
      for (int i = 0; i < count; ++i) formatter.Deserialize(new MemoryStream(bytes));
      double decode = watch.Elapsed.TotalMilliseconds * 1e6 / count;
      Console.WriteLine(string.Format(Invariant, "{0,-20} {1,5} bytes  serialize {2,8:F0} ns  deserialize {3,8:F0} ns",
                                      record.GetType().Name, bytes.Length, encode, decode));
    }
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "batch") {
        foreach (string job in File.ReadAllLines(args[1], Utf8)) {
          string[] parts = job.Split(' ');
          if (parts[0] == "write") Write(parts[1], parts[2], parts[3]);
          else if (parts[0] == "read") Read(parts[1], parts[2]);
          else if (parts[0].Length > 0) throw new ArgumentException("unknown job " + job);
        }
        return 0;
      }
      if (args.Length == 2 && args[0] == "bench") {
        Bench(int.Parse(args[1], Invariant));
        return 0;
      }
      Console.Error.WriteLine("use: batch JOBFILE | bench COUNT");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.ToString());
      return 1;
    }
  }
}
