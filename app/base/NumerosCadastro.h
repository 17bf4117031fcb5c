#pragma once

#include <string>

// The numbers of the registries (zip code, CNPJ or CPF, phone, state registration) as they are stored and as they
// are shown: the registries keep the digits alone (an alphanumeric CNPJ its fourteen characters), whatever mask they
// were typed or imported with, so that every later reader (documents, files, searches) takes them as they are; the
// windows show them with their mask.
enum class TNumeroCadastro { Cep, CnpjCpf, Telefone, InscricaoEstadual };

// What the registry stores for Texto: its digits; a CNPJ or CPF as CNPJCPFLimpo cleans it (an alphanumeric CNPJ
// keeps its letters, in capitals); a state registration without any digit ("ISENTO") keeps its letters, in capitals.
std::string NumeroGuardado(TNumeroCadastro Tipo, const std::string& Texto);
// How a window shows a stored number: "01001-000", "12.345.678/0001-95", "12.ABC.345/01DE-35", "123.456.789-09",
// "(31) 3222-1111", "(31) 98765-4321"; a number of another length (or a state registration, whose mask is the
// state's) as stored.
std::string NumeroExibido(TNumeroCadastro Tipo, const std::string& Guardado);
