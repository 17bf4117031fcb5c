#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

#include "MesaFinanceiraFixture.h"
#include "app/backoffice/financeiro/ALTERAVALOR.h"
#include "app/backoffice/financeiro/CANCELAMENTO.h"
#include "app/backoffice/financeiro/DATA.h"
#include "app/backoffice/financeiro/EstacaoFinanceiraFixture.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/InutilizacoesCTe.h"
#include "platform/db/ConexaoBanco.h"

// How a CT-e's movement goes at another station while the finance desk shows it, and why the desk is told it went.
enum class TSaida { Inutilizado, Cancelado, ExcluidoCTe, ExcluidoNaMesa };
inline constexpr struct {
    const char* Nome;
    TSaida Saida;
    const char* Porque;
} SaidasDoCTe12[] = {
    {"voided", TSaida::Inutilizado, "o número do CT-e 12 foi inutilizado"},
    {"cancelled", TSaida::Cancelado, "o CT-e 12 foi cancelado"},
    {"\"Excluir CTE\"", TSaida::ExcluidoCTe, "o CT-e 12 foi excluído (Excluir CTE)"},
    {"the desk's \"&Excluir\"", TSaida::ExcluidoNaMesa, "ele foi excluído no financeiro (CONTROLE FINANCEIRO)"},
};
enum class TJanela { Baixa, Cancelamento, Reparcelar, ValorEData };

// The desk of MesaFinanceira with every settlement window of the program made as the main window makes them, and the
// other station's roads that take a CT-e's movement away.
class SaidasDoMovimento : public MesaFinanceira<RegistroCTe> {
protected:
    SaidasDoMovimento() {
        cancelamento_ = new TFRMCANCELAMENTO(modulo_, &J());
        alteraValor_ = new TFRMALTERAVALOR(modulo_, &J());
        data_ = new TFRMDATA(modulo_, &J());
        J().GuardarJanela("TFRMCANCELAMENTO", cancelamento_);
        J().GuardarJanela("TFRMALTERAVALOR", alteraValor_);
        J().GuardarJanela("TFRMDATA", data_);
    }
    ~SaidasDoMovimento() override {
        for (QWidget* w : {static_cast<QWidget*>(cancelamento_.data()), static_cast<QWidget*>(alteraValor_.data()),
                           static_cast<QWidget*>(data_.data())})
            delete w;
    }

    void Limpar() {
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag", "inutilizacao_cte"})
            Executar(std::string("DELETE FROM ") + tabela);
    }
    // CT-e Numero "A PRAZO" 2 x 100 as Cte stores it, of the series 1; the desk on its movement, with the first
    // instalment settled there when Baixada.
    std::string CteNaMesa(const std::string& Numero, bool Baixada) {
        VoltarAoCTe();
        Cte(Numero, true);
        Executar("UPDATE notassai SET Serie = '1' WHERE NotaFiscal = '" + Numero + "'");
        const std::string mov = Movimento(Numero);
        Mesa(mov);
        if (Baixada) BaixarAPrimeira(*mesa_);
        return mov;
    }
    // CT-e Numero (one or two digits) as the authority authorized it: sent, with a protocol and its key.
    void Autorizar(const std::string& Numero) {
        const std::string n = std::string(Numero.size() < 2 ? "0" : "") + Numero;
        Executar("UPDATE notassai SET Enviada = 1, Protocolo = '1353000000000" + n +
                 "', Chave_acesso = '31300912345678000195570010000000" + n + "1000000" + n + "0' WHERE NotaFiscal = '" +
                 Numero + "'");
    }
    // The voiding of the number of CT-e Numero, series 1, as the authority answered it.
    TInutilizacaoCTe Faixa(const std::string& Numero) {
        return {57, 1, std::stoll(Numero), std::stoll(Numero), SessaoDaJanela(mesa_).Ambiente(), "135300000000099"};
    }
    // What another station stores once the authority voided the number of CT-e Numero: the range, the record's mark
    // and its finance as the voiding leaves it, the record's row first.
    void InutilizarNaOutraEstacao(const std::string& Numero) {
        TOutraEstacaoFinanceira a(banco_.Nome(), empresas_.Nome(), J());
        TConexaoBanco& c = a.Modulo.zconection_talvi;
        const QVariant registro = ColunaNota(Numero, "INDEX");
        EmTransacao(c, [&] {
            c.Consultar("SELECT 1 FROM notassai WHERE `INDEX` = ? FOR UPDATE", {registro});
            GravarFaixaInutilizadaCTe(c, Faixa(Numero));
            c.Executar("UPDATE notassai SET Inutilizada = 1 WHERE `INDEX` = ?", {registro});
            ApagarFinanceiroInutilizadoCTe(c, ColunaNota(Numero, "movimento"));
        });
    }
    // What another station stores once the authority registered the cancellation of CT-e Numero.
    void CancelarNaOutraEstacao(const std::string& Numero) {
        TOutraEstacaoFinanceira a(banco_.Nome(), empresas_.Nome(), J());
        TDataSet& nota = a.Modulo.DataSet("tblnota");
        nota.Open();
        ASSERT_TRUE(nota.Locate("NotaFiscal", {QString::fromStdString(Numero)}));
        EmTransacao(a.Modulo.zconection_talvi, [&] {
            ApagarFinanceiroCTe(nota, true, TMotivoRemocao::CTeCancelado, "o cancelamento não foi gravado.");
            a.Modulo.zconection_talvi.Executar("UPDATE notassai SET Cancelada = 1 WHERE `INDEX` = ?",
                                               {nota.FieldByName("INDEX").Value()});
        });
    }
    void Sair(TSaida Saida, const std::string& Numero, const std::string& Mov) {
        switch (Saida) {
            case TSaida::Inutilizado:
                InutilizarNaOutraEstacao(Numero);
                break;
            case TSaida::Cancelado:
                CancelarNaOutraEstacao(Numero);
                break;
            case TSaida::ExcluidoCTe:
                TOutraEstacaoFinanceira(banco_.Nome(), empresas_.Nome(), J()).ExcluirCte(Numero, prompter_);
                break;
            case TSaida::ExcluidoNaMesa:
                TOutraEstacaoFinanceira(banco_.Nome(), empresas_.Nome(), J()).ExcluirMovimento(std::stoi(Mov));
                break;
        }
    }
    // The numbers of the instalments a settlement window's grid lists.
    static std::vector<std::string> Listadas(QTableView* Grade) {
        std::vector<std::string> documentos;
        for (int linha = 0; linha < Grade->model()->rowCount(); ++linha)
            documentos.push_back(Grade->model()->index(linha, 0).data().toString().toStdString());
        return documentos;
    }

    QPointer<TFRMCANCELAMENTO> cancelamento_;
    QPointer<TFRMALTERAVALOR> alteraValor_;
    QPointer<TFRMDATA> data_;
};
