/*
 * Deletes the record a window shows and brings the window's datasets back in line with the server
 * after a refusal or failure. ExcluirRegistro remembers the datasets, then locks the record and
 * runs the caller's steps in one transaction; a failure that is not a refusal puts the remembered
 * rows back before they are read again. LerDeNovoSeExcluido drops the typing and refreshes
 * instead.
 */
#include "app/base/ExclusaoRegistro.h"

#include <algorithm>

#include "app/base/RotinasGerais.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

std::string TextoRegistroExcluido(const TRegistroMostrado& Mostrado, bool NaoRelido) {
    return TextoExcluido(Mostrado, NaoRelido) + ". Os registros foram lidos de novo: confira-os antes de excluir.";
}

void ExcluirRegistro(TDataSet& Registro, const TRegistroMostrado& Mostrado, const std::vector<TDataSet*>& Vizinhos,
                     const std::function<void()>& Passos) {
    if (!Registro.Active() || Registro.IsEmpty()) throw EROZuException("Não há registro para excluir.");
    std::vector<TDataSet*> todos = {&Registro};
    todos.insert(todos.end(), Vizinhos.begin(), Vizinhos.end());
    std::vector<TDataSet::TMemoria> antes;
    for (TDataSet* d : todos) antes.push_back(d->GuardarMemoria());
    // Taken before the reread inside the transaction, so that the refusal can still tell that an
    // earlier run left the rows unread.
    const bool naoRelido = Registro.NaoRelido();
    try {
        EmTransacao(Registro.Conexao(), [&] {
            // Only Registro's record being gone refuses the delete; a neighbour's false result is
            // passed over.
            for (TDataSet* d : todos)
                if (!d->RelerSeNaoRelido() && d == &Registro)
                    throw ERegistroExcluido(TextoRegistroExcluido(Mostrado, true));
            if (!Registro.TravarAtual()) {
                Registro.Refresh();
                throw ERegistroExcluido(TextoRegistroExcluido(Mostrado, naoRelido));
            }
            Passos();
        });
    } catch (const ERegistroExcluido&) {
        // Refusals go on without voltar, which would undo the Refresh that put Registro on the
        // server's rows.
        throw;
    } catch (const EExclusaoRecusada&) {
        throw;
    } catch (const ELinhaExcluida&) {
        throw;
    } catch (const std::exception& Falha) {
        // Rolled back, or stored with its reply lost: the rows as they were, the record shown found again by its key.
        // Gone, or the server out of reach, the window keeps showing it, marked to be read again before the next write.
        const auto voltar = [&] {
            for (size_t i = 0; i < todos.size(); ++i) {
                if (todos[i]->Editando()) todos[i]->Cancel();
                todos[i]->VoltarSemReler(antes[i]);
            }
        };
        voltar();
        bool guardado = true;
        try {
            for (TDataSet* d : todos)
                if (!d->RelerSeNaoRelido() && d == &Registro) guardado = false;
        } catch (const std::exception&) {
            // The reread may have moved some datasets before it failed, so all of them go back
            // together.
            voltar();
            RelancarAcrescido(Falha, TextoExclusaoNaoRelida);
        }
        if (!guardado) voltar();
        // Only an unknown outcome gets a sentence added: the record found again means the delete
        // was not done, its absence that it was.
        if (dynamic_cast<const EResultadoIncerto*>(&Falha))
            RelancarAcrescido(Falha, guardado ? TextoExclusaoNaoFeita : TextoExclusaoFeita);
        throw;
    }
}

void DescartarELerDeNovo(const std::vector<TDataSet*>& DataSets) {
    std::vector<TDataSet*> todos;
    // Each dataset goes in once, its master ahead of it: details A and B of master M give M, A, B.
    const auto incluir = [&](TDataSet* d) {
        if (std::find(todos.begin(), todos.end(), d) == todos.end()) todos.push_back(d);
    };
    for (TDataSet* d : DataSets) {
        if (d->Master()) incluir(d->Master());
        incluir(d);
    }
    // Every edit is cancelled before the first Refresh, so that no reading meets a row still being
    // typed.
    for (TDataSet* d : todos)
        if (d->Editando()) d->Cancel();
    for (TDataSet* d : todos)
        if (d->Active()) Tentar([d] { d->Refresh(); });
}

void LerDeNovoSeExcluido(const std::vector<TDataSet*>& DataSets, const std::function<void()>& Passo) {
    try {
        Passo();
    } catch (const ERegistroExcluido&) {
        DescartarELerDeNovo(DataSets);
        throw;
    } catch (const EGravacaoRecusada&) {
        DescartarELerDeNovo(DataSets);
        throw;
    }
}
