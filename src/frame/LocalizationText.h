// The text table every shown text passes through: messages, labels, item names and the
// ad countdown. One table for the whole process (kept in the application context), so
// it keeps its state across scene loads. English lookups return their key; the second
// language (Chinese) has its own table.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

class LocalizationText {
 public:
  enum class GameLanguage { Language_ZH = 0, Language_EN = 1 };

  // English, then fill the table for it. The menu calls this whenever it is created.
  static void InitText();
  // Fills the table for `lan`: English adds nothing; the second language adds its pairs
  // only into an empty table; any other value does nothing.
  static void PutValueInDictionary(GameLanguage lan);
  // "" for an empty key, the table's text when it has the key, else the key itself.
  static std::string GetLocalizeTextByKey(const std::string& key);

  // Class-level state.
  static GameLanguage& Curlanguage();
  static std::map<std::string, std::string>& dictionary1();

  // The second-language pairs, in the order they go into the table.
  static const std::vector<std::pair<std::string, std::string>>& SecondLanguagePairs();

 private:
  struct State {
    GameLanguage Curlanguage = GameLanguage::Language_ZH;
    std::map<std::string, std::string> dictionary1;
  };
  static State& state() { return engine::app().global<State>(); }
};
