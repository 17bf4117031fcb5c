#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "CteAtualFixture.h"
#include "app/mdfe/Manifest.h"

class QPushButton;
class TFakeAuthority;

// The manifestation window on the main window of JanelaCteAtual, shown as the launch button shows it: the company
// "ALFA BETA" in MG (state code 31) with no last NSU, its folder under the program's DOCS, the NF-e schema package in
// the installation's Schemas/NFe and the component's waits recorded instead of slept.
class JanelaManifest : public JanelaCteAtual {
public:
    // An NF-e key numbered Numero, and its summary: the issuer by CNPJ (or by CPF).
    static std::string Chave(int Numero);
    static std::string Resumo(const std::string& Chave, const std::string& Nome, const std::string& VNF = "100.00",
                              const std::string& DhEmi = "2023-03-09T10:00:00-03:00", bool ComCPF = false);

protected:
    JanelaManifest();
    ~JanelaManifest() override;

    TFRMMANIFEST& M() { return *janelaManifest_; }

    // The settings tab pointed at the fake authority (the A1 test certificate, homologation) and the window's
    // environment on "Homologação".
    void Configurar(const TFakeAuthority& Autoridade);
    // Clicks and waits for the runner.
    void Clicar(QPushButton* Botao);
    void EsperarExecutor();

    // The company folder, and a summary file written into it.
    std::string Pasta();
    void GravarResumo(const std::string& Chave, const std::string& Xml);
    // The rows of manifestacao in Evento order: the columns given, as text.
    std::vector<std::vector<std::string>> Linhas(const std::string& Colunas);
    std::string Ultacesso();

    QPointer<TFRMMANIFEST> janelaManifest_;
    std::vector<int> aguardas_;  // the component's waits, in order
};
