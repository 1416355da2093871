#pragma once
// The pictures and the click sound of the application's resources folder. Each
// accessor hands out one shared object, loaded on first use and kept to the end.
// A picture that could not be loaded is tried again on the next call; the sound is
// tried once only. An empty pointer means "not loaded"; callers must accept it.
#include <QImage>
#include <memory>

#include "platform/Sound.h"

std::shared_ptr<QImage> FileNew32x32();
std::shared_ptr<QImage> FileOpen32x32();
std::shared_ptr<QImage> IconeSave();
std::shared_ptr<QImage> IconeSaveAs();
std::shared_ptr<QImage> FlagFrance32x32();
std::shared_ptr<QImage> FlagUSA32x32();
std::shared_ptr<QImage> IconShutDown32x32();
std::shared_ptr<QImage> DuffingEqu();
std::shared_ptr<QImage> Icon128();

std::shared_ptr<platform::Sound> click();

// Tests only: forgets every cached picture and the sound, as at program start.
void ResetBundleResourcesForTests();
