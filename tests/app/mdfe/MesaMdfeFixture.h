#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "CteAtualFixture.h"
#include "app/mdfe/MDFENEW.h"

// Another workstation on the same databases: its own data module with its own connections, its own main window and
// its own desk, shown as the fixture's.
struct TOutraMesa {
    Tfrmmodule Modulo;
    std::unique_ptr<Tfrmnota> Janela;
    QPointer<TFRMMDFENEW> Mesa;
    ~TOutraMesa();
};

// The MDF-e desk on the main window of JanelaCteAtual: the company in Belo Horizonte (3106200), MG, the desk made
// as the registry makes it and its datasets opened as showing it opens them.
class MesaMdfe : public JanelaCteAtual {
protected:
    MesaMdfe();
    ~MesaMdfe() override;

    TFRMMDFENEW& M() { return *mesa_; }
    // The desk made again (after the configuration changed, for example).
    void NovaMesa();

    // A sent CT-e record numbered Numero with the access key Chave and one invoice line.
    void CteComChave(const std::string& Numero, const std::string& Chave);
    // A manifest row numbered Numero (flags as given), and its document lines: {nf, chave, VALORNF, PESOB}.
    struct TLinhaDoc {
        std::string Nf, Chave;
        double Valor;
        std::string Peso;
    };
    void Manifesto(const std::string& Numero, int Enviado, const std::vector<TLinhaDoc>& Linhas);
    // The desk's datasets read again and the manifest Numero made current.
    void IrPara(const std::string& Numero);
    // A second workstation whose desk stands on the manifest Numero.
    std::unique_ptr<TOutraMesa> OutraMesa(const std::string& Numero);
    // Another station's transaction on the company's database, on a thread of its own: Sql runs in it (a manifest's
    // authorization being recorded, say), and it stays open until a session of this station waits on its locks, or
    // Terminou says that the work that would wait ended. Returns once Sql ran (or the station failed: its Falha).
    std::unique_ptr<TEstacaoParalela> TransacaoAbertaEmOutraEstacao(
        const std::string& Sql, std::function<bool()> Terminou = [] { return false; });
    // The six marks of the CT-e with that key: TipoDocFisc, ClasFisc_A, mdfeenviado, then its invoice line's
    // incluidomdfe, mdfeenviado, cteenviado.
    std::vector<std::string> Marcas(const std::string& Chave);
    // The number of rows of a table whose column Vinculo is Numero.
    int Linhas(const std::string& Tabela, const std::string& Vinculo, const std::string& Numero);

    QPointer<TFRMMDFENEW> mesa_;
};
