#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/Excecoes.h"
#include "print/FerramentasPdf.h"

// A listing of Linhas rows, 38 pixels each: on A4 with 10 mm margins, a 40-pixel page header holding the page
// number and count, a 20-pixel column header and a 20-pixel page footer, 25 rows fit a page. A summary sits at
// the bottom of the last page. Row texts are "Linha-NN-Ação".
class TListagemExemplo {
public:
    explicit TListagemExemplo(int Linhas, const std::string& Titulo = "Listagem de exemplo");
    TRelatorio Relatorio;
    TTabelaMemoria Tabela;
};

// Test base: a Qt application, a fresh folder and a PDF written from a report.
class RelatorioTeste : public ::testing::Test {
protected:
    void SetUp() override;
    // Prepares the report and writes it to <folder>/<Nome>.pdf; returns the path.
    std::string GravarPdf(TRelatorio& Relatorio, const std::string& Nome);
    std::string pasta;
};

// A label row for band tables.
TControle Rotulo(const std::string& Nome, const std::string& Texto, double Esquerda, double Topo, double Largura = 300,
                 double Altura = 16);
