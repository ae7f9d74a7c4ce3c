/*
 * Translates shown texts by using the English text itself as the lookup key into one process-wide
 * table. InitText sets the language and passes it to PutValueInDictionary, which copies
 * SecondLanguagePairs into the table only for Language_ZH. GetLocalizeTextByKey then goes by the
 * table's contents alone, not by Curlanguage, so with an empty table every key comes back
 * unchanged as English.
 */
#include "frame/LocalizationText.h"

void LocalizationText::InitText() {
  // Set first, because the next line reads the language back through the same reference.
  Curlanguage() = GameLanguage::Language_EN;
  PutValueInDictionary(Curlanguage());
}

LocalizationText::GameLanguage& LocalizationText::Curlanguage() { return state().Curlanguage; }

std::map<std::string, std::string>& LocalizationText::dictionary1() { return state().dictionary1; }

void LocalizationText::PutValueInDictionary(GameLanguage lan) {
  switch (lan) {
    case GameLanguage::Language_EN:
      break;
    case GameLanguage::Language_ZH: {
      auto& table = dictionary1();
      // One entry is enough to skip the fill, so anything put into the table earlier would keep
      // all the pairs out.
      if (!table.empty()) break;
      for (const auto& [key, value] : SecondLanguagePairs()) table.emplace(key, value);
      break;
    }
    default:
      break;
  }
}

// The match is exact, including case and trailing spaces. With n = 5 the ad countdown joins
// "advertisement in ", "5" and "  ": a filled table gives "广告即将 5 秒后弹出", an empty one the English
// words with two spaces at the end.
std::string LocalizationText::GetLocalizeTextByKey(const std::string& key) {
  if (key.empty()) return {};
  const auto& table = dictionary1();
  // find leaves the table as it is, whereas operator[] would insert an empty text for an unknown
  // key, and that entry would then block the fill in PutValueInDictionary.
  auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

// Rewording an English text in the code means changing its key here too, or the lookup silently
// falls back to English.
const std::vector<std::pair<std::string, std::string>>& LocalizationText::SecondLanguagePairs() {
  // Keys are the English texts exactly as the code passes them ("  " is two spaces: the
  // end of the ad countdown sentence, which lands after the number).
  static const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Rob houses and shops marked green on the map.", "抢劫地图上标为绿色的房屋和商店。"},
      {"Steal items and collect cash.", "偷取物品，收集现金。"},
      {"You have murdered house owner! Run before police catches you.", "你杀害了房主！趁警察还没抓到你，快跑。"},
      {"Run Run. Go and hide in your car.", "快跑快跑。躲进你的车里。"},
      {"Hold to unlock the door", "按住以打开门锁"},
      {"Come On, Steal more items and cash to unlock new tools.", "加油，偷更多物品和现金来解锁新工具。"},
      {"Bag is full. Shift items in storage box in your car to pick more items.",
       "背包已满。把物品移到车里的储物箱，才能拿更多物品。"},
      {"Put it in your car truck Or drop it anywhere if you don't want to steal it.",
       "把它放进汽车后备箱，不想偷的话就随便丢下。"},
      {"Sell items in Pawn Shop marked as yellow $ on map!", "到地图上标有黄色 $ 的当铺出售物品！"},
      {"House owner has informed police. Run and hide in your car", "房主已经报警。快跑，躲进你的车里"},
      {"Close the car trunk", "关上汽车后备箱"},
      {"Put item in the Trunk Before GetIn The Car", "上车前先把物品放进后备箱"},
      {"Someone saw you stealing. Hide somewhere before police captures you red-handedly",
       "有人看见你在偷东西。在警察当场抓住你之前找个地方躲起来"},
      {"You can put maximum three itms in car trunk at a time", "后备箱一次最多只能放三件物品"},
      {"You tried to attack police. Now, hide before they chase you", "你试图袭击警察。趁他们还没追来，快躲起来"},
      {"Let's do fun stuff!", "来点好玩的吧！"},
      {"Its Empty", "空的"},
      {"Magazines", "杂志"},
      {"Magazine", "杂志"},
      {"Speaker", "音箱"},
      {"Speakers", "音箱"},
      {"Glass", "玻璃杯"},
      {"Vase SkyBlue", "天蓝色花瓶"},
      {"Vase White", "白色花瓶"},
      {"Magaziners book", "杂志书"},
      {"BluRay Player", "DVD"},
      {"TV", "电视"},
      {"Vase Green", "绿色花瓶"},
      {"Books", "书"},
      {"Food", "食物"},
      {"Bowl", "碗"},
      {"Plate", "盘子"},
      {"Dustbin", "垃圾桶"},
      {"Fork/Knife", "刀叉"},
      {"Cash", "现金"},
      {"Laptop", "笔记本电脑"},
      {"Painting", "画"},
      {"advertisement in 5", "广告即将 5 秒后弹出"},
      {"advertisement in ", "广告即将 "},
      {"  ", " 秒后弹出"},
      {"Statue", "雕像"},
      {"Oven", "烤箱"},
      {"wallet", "钱包"},
      {"Coffe_Mug", "咖啡杯"},
      {"Coffe-Machine.", "咖啡机"},
      {"PC-Unit", "电脑主机"},
      {"Skull", "骷髅头"},
      {"DVD", "DVD"},
      {"Item description", "物品描述"},
      {"Guitar", "吉他"},
      {"Do you want to save the game.", "要保存游戏吗？"},
      {"Save Game", "保存游戏"},
  };
  // The list is static, built on the first call, so the returned reference stays valid afterwards.
  return pairs;
}
