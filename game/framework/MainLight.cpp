/*
 * Looks the light up once at wake-up; one added later is not picked up.
 */
#include "game/framework/MainLight.h"

void MainLight::Awake() { _light = GetGameObject().GetComponent<engine::Light>(); }
