#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Bindable.h"

namespace engine {
class AudioSource;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class DesignManager;

// The main menu (level, coins, Play, shop) and the shop of cosmetic items: three item
// pages previewed on the dummy, one price table by item index for every family.
class MainMenu : public engine::Component, public engine::Bindable {
public:
    // Authored.
    engine::Handle<engine::Text> _levelText;
    engine::Handle<engine::Text> _coinText;
    engine::Handle<engine::GameObject> _playButton;
    engine::Handle<engine::GameObject> _controlsPanel;
    engine::Handle<engine::Canvas> _shopCanvas;
    engine::Handle<engine::GameObject> _shopHomePage;
    engine::Handle<engine::GameObject> _shopMainPage;
    engine::Handle<engine::GameObject> _adImage;
    engine::Handle<engine::Text> _priceText;
    std::string purchasedText = "PURCHASED";
    std::string selectedText = "SELECTED";
    engine::Handle<engine::AudioSource> _mainMenuMusic;
    // Authored look: the menu's own widgets, put away while the shop covers them, and the
    // coin beside the price label, shown while the label is a price.
    engine::Handle<engine::GameObject> _menuPage;
    engine::Handle<engine::GameObject> _priceCoinImage;

    bool playerShopOpen = false;
    bool animationShopOpen = false;
    int price = 0;
    // The item pages opened since the last return to the home page.
    bool player = false;
    bool enemy = false;
    bool celebration = false;

    // Coins by item index; 0 where the index has no price.
    static int PriceOf(int itemIndex);

    void Setup();
    void DisableGameplay();
    void StartGame();
    void OpenShop();
    void OpenDailyRewards();
    void OpenMainPanel(int i);
    void ChangeDummyProperty(int i);
    void SelectProperty();
    void ChangePriceIcon(bool purchased);
    void ReturnToHomePanel();
    void CloseShop();

    // The shop is open: the preview dummy is on show.
    bool ShopOpen() const;

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Update() override;

private:
    // The price-table row of item index k matches the previews, and whether its owned
    // test holds.
    static bool RuleMatches(const DesignManager& design, int k);
    static bool RuleOwned(const DesignManager& design, int k);
    void ClearPreviews();
    void SetPriceText(const std::string& text);
};

}  // namespace game
