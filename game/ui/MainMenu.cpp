/*
 * Runs the main menu and the cosmetics shop. OpenMainPanel picks an item family,
 * ChangeDummyProperty previews an item and shows its price or state, and SelectProperty applies or
 * buys it. The previewed indexes live in DesignManager, where the price rules read them back,
 * while the flags here remember which page is open and which were visited. Going back to the
 * shop's home page or closing the shop clears both the visited flags and the previews.
 */
#include "game/ui/MainMenu.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/DailyRewardCalendar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OperationTable.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr int PricedItems = 19;
// Slot 0 is a filler, so an item index is used directly: item 4 costs 7000 and item 19 costs
// 150000. A new item needs both a price here and a higher PricedItems.
constexpr std::array<int, PricedItems + 1> Prices{0,     1000,  2000,  4000,  7000,   10000, 15000,
                                                  18000, 20000, 25000, 30000, 40000,  50000, 60000,
                                                  70000, 80000, 90000, 95000, 100000, 150000};
// Rows up to this index are matched by all three families; row 9 by player and enemy
// skins; the rest by player skins only.
constexpr int AllFamiliesUpTo = 8;
constexpr int SkinsUpTo = 9;
constexpr int ControlsHiddenFromLevel = 6;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

// The range test comes before the array access, so index 0, a negative index or 20 gives 0 instead
// of reading outside the table.
int MainMenu::PriceOf(int itemIndex) {
    return itemIndex >= 1 && itemIndex <= PricedItems ? Prices[static_cast<std::size_t>(itemIndex)]
                                                      : 0;
}

void MainMenu::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("StartGame", *this, &MainMenu::StartGame);
    operations.Add("OpenShop", *this, &MainMenu::OpenShop);
    operations.Add("OpenDailyRewards", *this, &MainMenu::OpenDailyRewards);
    operations.Add("OpenMainPanel", *this, &MainMenu::OpenMainPanel);
    operations.Add("ChangeDummyProperty", *this, &MainMenu::ChangeDummyProperty);
    operations.Add("SelectProperty", *this, &MainMenu::SelectProperty);
    operations.Add("ReturnToHomePanel", *this, &MainMenu::ReturnToHomePanel);
    operations.Add("CloseShop", *this, &MainMenu::CloseShop);
}

void MainMenu::Setup() {
    // Without a save manager the menu shows level 1.
    const int nextLevel =
        SaveManager::IsInitialized() ? SaveManager::Instance()->GetNextLevel() : 1;
    if (engine::Text* level = _levelText.Get()) {
        level->SetText("LEVEL " + std::to_string(nextLevel));
    }
    if (engine::Text* coins = _coinText.Get(); coins != nullptr && GameManager::IsInitialized()) {
        coins->SetText(std::to_string(GameManager::Instance()->Coins()));
    }
    // Only ever hides: at next level 6 or more the panel goes away, while at 5 or less it is left
    // as it was.
    if (nextLevel >= ControlsHiddenFromLevel) {
        Show(_controlsPanel, false);
    }
    if (engine::AudioSource* music = _mainMenuMusic.Get()) {
        music->Play();
    }
}

void MainMenu::Update() {
    if (engine::Text* coins = _coinText.Get(); coins != nullptr && GameManager::IsInitialized()) {
        const std::string text = std::to_string(GameManager::Instance()->Coins());
        // Polled every frame, so coins spent in the shop show up without a notification. The
        // comparison avoids setting an unchanged text.
        if (coins->GetText() != text) {
            coins->SetText(text);
        }
    }
}

void MainMenu::DisableGameplay() {
    Show(_playButton, false);
    Show(_controlsPanel, false);
}

void MainMenu::StartGame() {
    if (GameManager* game = GameManager::Instance()) {
        game->_nextGameState = GameState::RUNGAME;
        game->UpdateState();
    }
    if (engine::AudioSource* music = _mainMenuMusic.Get()) {
        music->Stop();
    }
}

void MainMenu::OpenDailyRewards() {
    // The calendar is a platform service with its own screen.
    if (engine::DailyRewardCalendar* calendar =
            GetRuntime().Service<engine::DailyRewardCalendar>()) {
        calendar->OpenScreen();
    }
}

// Read from the canvas itself, so there is no separate flag to keep in step with OpenShop and
// CloseShop.
bool MainMenu::ShopOpen() const {
    const engine::Canvas* shop = _shopCanvas.Get();
    return shop != nullptr && shop->Enabled();
}

void MainMenu::OpenShop() {
    if (engine::Canvas* shop = _shopCanvas.Get()) {
        shop->SetEnabled(true);
    }
    Show(_menuPage, false);
    Show(_shopHomePage, true);
    Show(_shopMainPage, false);
}

// Page 1 is player skins, 2 enemy skins and 3 celebrations. The page opens on item 0 of its
// family, and the result of that preview call is taken as whether the item is owned.
void MainMenu::OpenMainPanel(int i) {
    Show(_shopHomePage, false);
    Show(_shopMainPage, true);
    // Both flags must be set before ChangePriceIcon, which uses them to choose the family it asks
    // about. With both false, the enemy page is open.
    animationShopOpen = i == 3;
    playerShopOpen = i == 1;
    DesignManager* design = DesignManager::Instance();
    if (design == nullptr) {
        GetRuntime().GetLog().Error("MainMenu: no design manager; the shop is empty");
        return;
    }
    const bool owned =
        i == 3 ? design->ChangeAnimation(0, false) : design->ChangeTexture(i == 1, 0, false);
    ChangePriceIcon(owned);
    if (i == 1) {
        player = true;
    } else if (i == 2) {
        enemy = true;
    }
    if (i == 3) {
        celebration = true;
    }
}

// RuleMatches looks at all three previews at once, so one left over from another family could
// bring its price row onto the next page. Index 0 is neutral because the rows start at 1.
void MainMenu::ClearPreviews() {
    celebration = player = enemy = false;
    if (DesignManager* design = DesignManager::Instance()) {
        design->_shopSelectedCelebrationId = 0;
        design->_shopSelectedPlayerTextureId = 0;
        design->_shopSelectedEnemyTextureId = 0;
    }
}

void MainMenu::ReturnToHomePanel() {
    ClearPreviews();
    Show(_shopHomePage, true);
    Show(_shopMainPage, false);
}

void MainMenu::CloseShop() {
    ClearPreviews();
    if (engine::Canvas* shop = _shopCanvas.Get()) {
        shop->SetEnabled(false);
    }
    Show(_menuPage, true);
}

// A row matches when any family that reaches it is previewed at that index. Row 9 matches enemy
// skin 9 but not celebration 9, and row 12 matches only player skin 12.
bool MainMenu::RuleMatches(const DesignManager& design, int k) {
    const bool byPlayer = design._shopSelectedPlayerTextureId == k;
    const bool byEnemy = k <= SkinsUpTo && design._shopSelectedEnemyTextureId == k;
    const bool byCelebration = k <= AllFamiliesUpTo && design._shopSelectedCelebrationId == k;
    return byPlayer || byEnemy || byCelebration;
}

// Here k only decides how many families are tested; the indexes looked up are the current
// previews. For row 5, reached through player skin 5, the previewed enemy skin and celebration
// must be unlocked too, even when they stand at index 0.
bool MainMenu::RuleOwned(const DesignManager& design, int k) {
    const bool playerOwned =
        Contains(design._unlockedPlayerTextures, design._shopSelectedPlayerTextureId);
    const bool enemyOwned =
        Contains(design._unlockedEnemyTextures, design._shopSelectedEnemyTextureId);
    const bool celebrationOwned =
        Contains(design._unlockedCelebrations, design._shopSelectedCelebrationId);
    if (k <= AllFamiliesUpTo) {
        return playerOwned && enemyOwned && celebrationOwned;
    }
    if (k <= SkinsUpTo) {
        return playerOwned && enemyOwned;
    }
    return playerOwned;
}

void MainMenu::ChangeDummyProperty(int i) {
    DesignManager* design = DesignManager::Instance();
    if (design == nullptr) {
        return;
    }
    const bool owned = animationShopOpen ? design->ChangeAnimation(i, false)
                                         : design->ChangeTexture(playerShopOpen, i, false);
    // Has to come before the loop: it writes the state word or FREE, and the loop then overwrites
    // that with the price of an unowned row.
    ChangePriceIcon(owned);
    // The loop does not stop at a match, so if several unowned rows match, the highest one sets
    // the price.
    for (int k = 1; k <= PricedItems; ++k) {
        if (RuleMatches(*design, k) && !RuleOwned(*design, k)) {
            price = PriceOf(k);
            SetPriceText(std::to_string(price));
        }
    }
}

void MainMenu::SetPriceText(const std::string& text) {
    if (engine::Text* label = _priceText.Get()) {
        label->SetText(text);
    }
    // The coin goes with digits only: "7000" shows it, "FREE" hides it. The empty test is needed
    // because all_of is true for an empty range.
    const bool isPrice = !text.empty() && std::all_of(text.begin(), text.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    Show(_priceCoinImage, isPrice);
}

// An owned item reads as selected when it is the one in use and as purchased otherwise. Without a
// design manager it falls back to purchased.
void MainMenu::ChangePriceIcon(bool purchased) {
    DesignManager* design = DesignManager::Instance();
    if (purchased) {
        const bool applied =
            design != nullptr &&
            (animationShopOpen ? design->IsShopSelectedAnimationSelected()
                               : design->IsShopSelectedTextureSelected(playerShopOpen));
        SetPriceText(applied ? selectedText : purchasedText);
        return;
    }
    Show(_adImage, true);
    SetPriceText("FREE");
}

void MainMenu::SelectProperty() {
    DesignManager* design = DesignManager::Instance();
    GameManager* game = GameManager::Instance();
    if (design == nullptr || game == nullptr) {
        return;
    }
    UIManager* ui = UIManager::Instance();
    // These three blocks put on items that are already unlocked and cost nothing. Each needs its
    // page to have been visited, so an untouched family keeps its current item.
    if (player && Contains(design->_unlockedPlayerTextures, design->_shopSelectedPlayerTextureId)) {
        design->ChangeSkin(true, design->_shopSelectedPlayerTextureId);
        if (ui != nullptr) {
            ui->UpdatePurchaseText();
        }
    }
    if (enemy && Contains(design->_unlockedEnemyTextures, design->_shopSelectedEnemyTextureId)) {
        design->ChangeSkin(false, design->_shopSelectedEnemyTextureId);
        if (ui != nullptr) {
            ui->UpdatePurchaseText();
        }
    }
    if (celebration &&
        Contains(design->_unlockedCelebrations, design->_shopSelectedCelebrationId)) {
        design->ChangeCelebration(design->_shopSelectedCelebrationId);
        if (ui != nullptr) {
            ui->UpdatePurchaseText();
        }
    }

    int rule = 0;
    // Finds the lowest matching row the player can pay for. With player skin 4 previewed, 7000
    // coins are enough and 6999 are not; then rule stays 0 and nothing further happens.
    for (int k = 1; k <= PricedItems && rule == 0; ++k) {
        if (RuleMatches(*design, k) && PriceOf(k) <= game->Coins()) {
            rule = k;
        }
    }
    if (rule == 0) {
        return;
    }
    const bool selected =
        animationShopOpen ? design->SelectAnimation() : design->SelectTexture(playerShopOpen);
    if (selected) {
        SetPriceText(selectedText);
    }
    // A row whose owned test holds is not charged.
    if (RuleOwned(*design, rule)) {
        return;
    }
    // The price is taken by adding its negative, -7000 for row 4.
    game->AddCoins(-PriceOf(rule));
}

}  // namespace game
