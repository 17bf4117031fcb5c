#pragma once

#include <string>

#include "ServicosTeste.h"

// A services table for the CT-e component's tests (ServicosTeste.h): every CT-e key of the sections CTe_SP_H,
// CTe_MG_H, CTe_SVC-RS_H, CTe_SVC-SP_H and CTe_AN_H has its own address; the CT-e OS and GTV-e sections of the
// same places send every lookup there.
using TOpcoesServicosCTe = TOpcoesServicosTeste;

std::string UrlServicoCTeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico);
std::string TextoServicosCTeTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes = {});
// The same keys for production, under the sections CTe_SP_P, CTe_MG_P, ... each at its own address, to be added to
// the table of a test that tells the two environments apart by the address a request reaches.
std::string TextoServicosCTeTesteProducao(const std::string& UrlBase);
// Writes the table as "ServicosCTe.ini" into Pasta and returns the file's full name.
std::string GravarServicosCTeTeste(const std::string& Pasta, const std::string& UrlBase,
                                   const TOpcoesServicosCTe& Opcoes = {});
