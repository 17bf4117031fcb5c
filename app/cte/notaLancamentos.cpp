/*
 * Holds the fixed table of launch buttons, each row pairing a button and its tab with the window
 * to open and the way to open it, and hands it out read-only; nothing is created or opened here.
 */
#include "app/cte/notaLancamentos.h"

namespace {

using enum TAbaLancamento;
using enum TModoLancamento;

// A row that leaves out the last field gets LeCtes false; only the MDF-e row sets it.
constexpr TLancamentoJanela Lancamentos[] = {
    {"CADASTRO DE CLIENTES/FORNECEDORES", "btnClientes", Principal, "TFRMclientes", "Clientes e Fornecedores",
     MostrarExistente},
    {"EMPRESA MATRIZ/FILIAL", "btnEmpresas", Principal, "TFRMEMPRESAS", "Empresas", CriarMostrar},
    {"GERAR SINTEGRA", "btnSintegra", Principal, "TFRMSINTEGRA", "Arquivo SINTEGRA", CriarMostrar},
    {"ARQUIVOS FIM DE MES /SPEED", "btnFimDeMes", Principal, "TFrmSPEDPisCofins", "Arquivos de Fim de Mês",
     CriarMostrar},
    {"GERAR MDFE", "btnMdfe", Principal, "TFRMMDFENEW", "MDF-e", CriarModal, true},
    {"MANIFEST DESTINATARIO", "btnManifest", Principal, "TFRMMANIFEST", "MANIFESTAÇÃO DESTINATARIO MDe ver 4.78",
     CriarMostrar},
    {"CONTROLE FINANCEIRO", "btnFinanceiro", Principal, "Tfrmlanca1", "Controle Financeiro", MostrarExistente},
    {"GERAR BOLETOS", "btnBoletos", Principal, nullptr, nullptr, Nenhum},
    {"Relatorios", "btnRelatorios", Configuracoes, "TFRMRELNOTAS", "Relatórios", CriarMostrar},
    {"Le&r Codigo de Barra", "btnCodigoBarra", Configuracoes, "Tfrmlercodigobarra", "Leitura de Código de Barras",
     MostrarExistente},
};

}  // namespace

// Has no button, so caption and object name are null and it stays out of the span below.
const TLancamentoJanela LancamentoNoticias = {nullptr, nullptr, Principal, "Tfrmnoticias", "Notícias", CriarMostrar};

// The view stays valid for the whole run, as the table has static storage.
std::span<const TLancamentoJanela> LancamentosJanelas() { return Lancamentos; }
