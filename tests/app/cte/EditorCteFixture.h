#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QVariant>

#include "InicioFixture.h"

class TDataSet;

// The program started on a company whose CT-e records the test puts in first, the main window shown on its CTES
// tab. The company row has AIDF "RNTRC-77", Cpf "ABC1D23" and Filial "MG"; nota.ini has SERIE "1", the nature
// NaturezaTeste and the regime "SIMPLES".
class EditorCte : public InicioPrograma {
protected:
    static constexpr const char* NaturezaTeste = "5353 Prestação de serviço de transporte a estab. comercial";

    EditorCte();
    ~EditorCte() override;

    // Runs statements on the company database before or after the start.
    void Executar(const std::string& Sql);
    void Abrir();

    Tfrmnota& J() { return programa_->Principal(); }
    TDataSet& Nota();
    TDataSet& Itens();
    // A column of the record with that number as stored (empty for NULL), read on a connection of the test's own;
    // "(nenhum)" when there is no such record.
    std::string Coluna(const std::string& NotaFiscal, const std::string& Campo);
    std::vector<std::vector<QVariant>> Consultar(const std::string& Sql);
    std::string Contar(const std::string& Sql);  // the first column of the first row, as text
    // The action log's lines, its last line and memousers' last line.
    std::vector<std::string> LinhasLog();
    std::string UltimaLinhaLog();
    std::string UltimaLinhaMemo();
    // The line grid's helpers below, on this window.
    int ColunaGrade(const std::string& Titulo);
    std::string CelulaGrade(int Linha, const std::string& Titulo);
    void DigitarNaGrade(int Linha, const std::string& Titulo, const std::string& Texto);

    std::string empresa_;
    std::unique_ptr<TPrograma> programa_;
};

// The CT-e tab's line grid, its columns found by their titles (0, with a failure, for a title it lacks): the column,
// the text of a line's cell (0-based), and text typed into that cell, its editor left open (DigitarSemConfirmar, the
// window made active).
int ColunaGradeItens(Tfrmnota& J, const std::string& Titulo);
std::string CelulaGradeItens(Tfrmnota& J, int Linha, const std::string& Titulo);
void DigitarNaGradeItens(Tfrmnota& J, int Linha, const std::string& Titulo, const std::string& Texto);
