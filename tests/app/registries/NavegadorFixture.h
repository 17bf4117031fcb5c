#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PeerConsulta.h"

class TNavegadorEmbutido;

// Support of the embedded browser's tests: pages of the lookup peer and bounded waits on what they bring.

// An HTML page answered at Caminho (a substring of the path) by the peer.
nlohmann::json PaginaHtml(const std::string& Caminho, const std::string& Corpo);
// Lets the events run until Condicao holds, for at most a quarter of a minute; whether it held.
bool EsperarAte(const std::function<bool()>& Condicao);
// The requests the peer received whose path (with its query) begins with Caminho.
std::vector<TPeerConsulta::Requisicao> RequisicoesEm(const TPeerConsulta& Peer, const std::string& Caminho);
// Opens the address in the browser and waits for the load; whether a page is held.
bool Abrir(TNavegadorEmbutido& Navegador, const std::string& Endereco);
// Lets the browser paint what it holds, so that a grab shows the page.
void DeixarDesenhar();
