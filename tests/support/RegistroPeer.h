#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the HTTP test peers (the fake authority, the lookup peer) share with their fixtures: a rules file the peer
// re-reads on every request, and a folder where it records each request as one JSON file ("0001.json", ...).

// A peer's folder under PastaPeersTeste(): Nome/<n>, n counting the peers of that name in this process; emptied,
// with its "requests" subfolder, and an empty rules list written.
std::string NovaPastaPeer(const std::string& Nome);
// Replaces the rules of the peer of Pasta at once (the peer never reads half a file).
void GravarRegrasPeer(const std::string& Pasta, const nlohmann::json& Regras);
// The requests the peer of Pasta recorded so far, in the order they came.
std::vector<nlohmann::json> RequisicoesGravadas(const std::string& Pasta);

// The bytes of a hexadecimal text ("body_hex" of a record).
std::string BytesDeHex(const std::string& Hex);
// The value of the header Nome of a record's "headers" object, the name compared without case; "" when absent.
std::string CabecalhoGravado(const nlohmann::json& Cabecalhos, const std::string& Nome);
