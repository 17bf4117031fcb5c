#pragma once

#include <string>

// The localities lookup on a whole-country reply of our own (5,570 municipalities in 27 states): read into the
// municipality list, written as the cache file in Pasta, read back from it by a new lookup and one exact name
// searched; against the floor of nlohmann's parse of the same text plus reading the file's bytes.
void MedirLocalidades(const std::string& Pasta);
