// Mounts a card and holds it until it is killed, for
// card_image_cleanup_test.sh, which kills it to see that the card goes too.
// Usage: card_holder fat32|fat16|exfat
// Prints the card's mount point once it is mounted. Exit status 77 where
// this machine cannot mount a card, 1 when mounting failed.
#include <iostream>
#include <string_view>

#include <unistd.h>

#include "mounted_card.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: card_holder fat32|fat16|exfat\n";
        return 2;
    }
    const std::string_view name = argv[1];
    CardFormat format = CardFormat::ExFat;
    if (name == "fat32") {
        format = CardFormat::Fat32;
    } else if (name == "fat16") {
        format = CardFormat::Fat16;
    } else if (name != "exfat") {
        std::cerr << "card_holder: no format " << name << '\n';
        return 2;
    }
    MountedCard card;
    switch (card.Mount(format)) {
    case MountedCard::Outcome::Mounted:
        break;
    case MountedCard::Outcome::Unavailable:
        std::cerr << card.Message() << '\n';
        return 77;
    case MountedCard::Outcome::Failed:
        std::cerr << card.Message() << '\n';
        return 1;
    }
    std::cout << card.Root().string() << std::endl;
    for (;;)
        pause();
}
