/*
 * Arms a coin with its value and pays it out on contact. Init() writes the value and shows the
 * coin; a touch by a collider tagged "Player" then credits it, starts the text's rise and hides
 * the coin. Pickup leaves the component disabled, so each reuse has to go through Init() again.
 */
#include "game/combat/money.h"

#include <string>

#include "game/core/coins.h"
#include "game/run/score_animation.h"
#include "game/run/score_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace lf {

void Money::Awake() {
    if (transform().childCount() > 0) money = transform().GetChild(0).gameObject();
}

void Money::Init(int _awardedCoins) {
    awardedCoins = _awardedCoins;
    if (auto* text = GetComponentInChildren<TextMesh>(true))
        text->setText(" + " + std::to_string(awardedCoins));
    // A reused coin's text may still be rising from its last pickup, so it is stopped until the
    // next one.
    if (auto* rise = GetComponentInChildren<ScoreAnimation>(true)) rise->setEnabled(false);
    setEnabled(true);
    if (money) money->SetActive(true);
}

void Money::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (AudioSource* sound = source.get()) sound->Play();
    EarnCoins(engine(), awardedCoins, CoinSource::Play);
    if (auto* score = engine().FindObjectOfType<ScoreManager>())
        score->AddCurrentCoins(awardedCoins);
    if (auto* rise = GetComponentInChildren<ScoreAnimation>(true)) rise->setEnabled(true);
    if (money) money->SetActive(false);
    // Pays once; the next Init lays it out again.
    setEnabled(false);
}

}  // namespace lf
