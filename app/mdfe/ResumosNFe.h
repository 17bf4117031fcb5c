#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

// The summaries of the NF-e addressed to the company ("<key>-resNFe.xml", saved by the NF-e distribution) read back
// from a folder into the rows of the manifestation table. Qt-free: it runs on a task runner's worker.

// One summary: the nine values a row of `manifestacao` takes from it.
struct TResumoNFe {
    std::string Chave;       // chNFe
    std::string Cnpj;        // CNPJ of the issuer
    std::string Razao;       // xNome
    std::string IE;          // IE
    TDateTime Dtemissao{};   // the day of dhEmi, from its characters (year-month-day)
    std::string TipoOP;      // tpNF as received
    double Valor = 0;        // vNF, rounded to two places
    std::string Protocolo;   // nProt
    std::string SituacaoNF;  // cSitNFe as received
};

struct TLeituraResumos {
    std::vector<TResumoNFe> Resumos;  // in file-name order
    // One line per file: "<n> <key>" (n counting every file from 0), and after it, for a file that gave no row,
    // "erro carregando xml <key> cliente <name>" with whatever was read of both.
    std::vector<std::string> Log;
};

// Reads every "*-resNFe.xml" file of Pasta in ascending file-name order. Each is checked as outside XML
// (VerificarXMLExterno) and read by the text reader; a file that cannot be read, lacks one of the nine values (an
// issuer with CPF in place of CNPJ, for one) or holds a date or value that does not convert gives no row. AoLer,
// when given, is told after each file how many of how many were read.
TLeituraResumos LerResumosNFe(const std::string& Pasta, const std::function<void(int Lidos, int Total)>& AoLer = {});

// One summary file's text as a row; raises EROZuException naming what is missing or wrong.
TResumoNFe LerResumoNFe(const std::string& Texto, const std::string& Origem, std::string& Chave, std::string& Nome);

// The NSU as the window shows it: trailing characters below code 33 dropped, then leading ones that are below code 33
// or "0", always keeping the last character ("000000000000123" gives "123", fifteen zeros "0").
std::string RemoverZerosEsquerda(const std::string& Texto);
