#pragma once

#include <functional>
#include <string>

// What a box takes beyond its column's width: the text as it is stored (Ajustar, a plate in capitals without its
// hyphen, say) and, for a text that still does not fit, why, as the clerk is told naming the box (Recusa, empty when
// it fits). A bound box or grid column with a rule hands its field only texts that fit: a refused one stays typed in
// the box, and leaving the box, or posting its row, tells the refusal.
struct TRegraTexto {
    std::function<std::string(const std::string&)> Ajustar;
    std::function<std::string(const std::string&)> Recusa;
};
