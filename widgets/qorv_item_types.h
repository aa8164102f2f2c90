/*
 * Fixes the kinds that weapon items and their statistics are sorted by, with an explicit number
 * for each enumerator. A RW_ENUM_NAMES line after each type repeats its enumerators in the same
 * order, so the two lists must change together.
 */
#pragma once
// Enumerations of the inventory widgets: item rarity, weapon kinds and weapon statistics.
#include <cstdint>

#include "engine/data/fields.h"

// QorvItemWeapon::Init casts this value to int for SetCountStars, so renumbering changes what the
// card receives.
enum class Rare : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
RW_ENUM_NAMES(Rare, Common, Rare, Epic, Legendary)

enum class TypeWeapons : int32_t {
    Pistol = 0,
    SemiAutomaticWeapons = 1,
    Shotgun = 2,
    Rifle = 3,
    SniperRifle = 4,
};
RW_ENUM_NAMES(TypeWeapons, Pistol, SemiAutomaticWeapons, Shotgun, Rifle, SniperRifle)

enum class TypeStateWeapons : int32_t {
    Damage = 0,
    Accuracy = 1,
    RateOfFire = 2,
    Range = 3,
    CriticalHitChance = 4,
    CriticalDamage = 5,
    Ammunition = 6,
    Recharge = 7,
    NumberOfBullets = 8,
    AimingTime = 9,
    DamageOverTime = 10,
    ExplosionRadius = 11,
};
RW_ENUM_NAMES(TypeStateWeapons, Damage, Accuracy, RateOfFire, Range, CriticalHitChance,
              CriticalDamage, Ammunition, Recharge, NumberOfBullets, AimingTime, DamageOverTime,
              ExplosionRadius)
